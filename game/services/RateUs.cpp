/*
 * Decides shortly after the scene starts whether to ask for a rating, and runs the popup if so.
 * Check waits, consults Due, and wires the popup's accept button to ShowMarket and its closing to
 * Later. The state lives in the preferences: rateUsKey is positive once the store page was opened
 * and -1 after a prompt, while laterDateKey holds the day of the last prompt.
 */
#include "game/services/RateUs.h"

#include <charconv>

#include "engine/runtime/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Prefs.h"
#include "engine/util/Log.h"
#include "game/screens/PopupClass.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

namespace {
// Accepts a number only if it fills the whole text: "12" gives 12, while "12a", " 12" and an empty
// text give nullopt.
std::optional<int> readNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

std::string RateUs::ShortDate(const engine::DateTime& date) {
  return std::to_string(date.month()) + "/" + std::to_string(date.day()) + "/" +
         std::to_string(date.year());
}

// Tries ISO first, then month/day/year. For "3/9/2024" the slashes are at 1 and 3, so the pieces
// are "3", "9" and "2024". A missing slash or an unreadable piece gives nullopt.
std::optional<engine::DateTime> RateUs::ReadDate(const std::string& text) {
  if (auto iso = engine::DateTime::tryParse(text)) return iso->date();
  const size_t first = text.find('/');
  const size_t second = first == std::string::npos ? first : text.find('/', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const auto month = readNumber(std::string_view(text).substr(0, first));
  const auto day = readNumber(std::string_view(text).substr(first + 1, second - first - 1));
  const auto year = readNumber(std::string_view(text).substr(second + 1));
  if (!month || !day || !year) return std::nullopt;
  return engine::DateTime::tryCreate(*year, *month, *day);
}

void RateUs::start() { startRoutine(Check()); }

engine::Routine RateUs::Check() {
  co_await engine::wait::seconds(0.5f);
  if (!Due()) co_return;
  // The date is stored before the popup opens, so quitting the game with the popup open still
  // counts as having been asked.
  Reschedule();
  PopupClass* popup = rateUsPopup.get();
  if (popup == nullptr) co_return;
  popup->OnMenu();
  engine::log::info("Show rate us");
  if (engine::Button* accept = popup->acceptButton.get()) {
    accept->clicked.add(this, this, [this](engine::Button&) { ShowMarket(); });
  }
  popup->OnOffMenu.add(this, &RateUs::Later);
}

bool RateUs::Due() const {
  engine::Prefs& prefs = engine::prefs();
  const int sessions = prefs.getInt(sessionCountKey, 0);
  const int check = prefs.getInt(rateUsKey, 0);
  const TutorialManager* tutorial = TutorialManager::main.get();
  if (tutorial != nullptr && !tutorial->TutorialFinished()) return false;
  engine::log::info("RateUs " + std::to_string(check));
  // Only a positive mark silences the prompt for good; the -1 of an earlier prompt passes. With
  // RemindEachNsessions at 2, the first session is refused.
  if (check > 0 || sessions < RemindEachNsessions) return false;
  const std::string later = prefs.getString(laterDateKey, "");
  engine::log::info("Date " + later);
  if (later.empty()) return true;
  const std::optional<engine::DateTime> when = ReadDate(later);
  // A date this device cannot read back (another locale wrote it) does not silence the prompt.
  if (!when) return true;
  // Last asked on 3/9, the player is left alone on 3/13 (4 days) and asked again on 3/14 (5 days).
  return (engine::DateTime::today() - *when).days() >= kDaysBetweenPrompts;
}

std::string RateUs::StoreLink() const { return storePage + "?id=" + packageId; }

void RateUs::ShowMarket() {
  if (engine::Application::openUrl(StoreLink())) {
    // Stored before the popup closes, so that Later, run by the closing, finds the positive mark
    // and Reschedule leaves it alone. If the page fails to open, the mark stays unset and the
    // prompt can return.
    engine::prefs().setInt(rateUsKey, 1);
  } else {
    engine::log::warning("the store page could not be opened");
  }
  if (PopupClass* popup = rateUsPopup.get()) popup->OffMenu();
  engine::log::info(" rate us");
}

// However the popup closed, this prompt is over: its listeners go.
void RateUs::Later() {
  if (PopupClass* popup = rateUsPopup.get()) {
    popup->OnOffMenu.remove(this, &RateUs::Later);
    if (engine::Button* accept = popup->acceptButton.get()) accept->clicked.remove(this);
  }
  Reschedule();
}

void RateUs::Reschedule() {
  engine::Prefs& prefs = engine::prefs();
  // Without this check the -1 below would overwrite the mark of a visited store page and the
  // prompts would start again.
  if (prefs.getInt(rateUsKey, 0) > 0) return;
  prefs.setInt(rateUsKey, -1);
  prefs.setString(laterDateKey, ShortDate(engine::DateTime::today()));
  engine::log::info("Later");
}

ENGINE_REGISTER_COMPONENT(RateUs, "RateUs") {
  b.op("ShowMarket", &RateUs::ShowMarket);
  b.op("Later", &RateUs::Later);
}

}  // namespace pondaro
