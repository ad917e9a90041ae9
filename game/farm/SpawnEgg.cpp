/*
 * Runs an egg's wait as the distance between the clock and one absolute moment, due_, and then
 * swaps the egg for an animal. start, CheckTimer and SetRemaining lead into StartCounting, whose
 * repeating TimeCounter works out the time left anew and ends in BirthAlert. The field time
 * doubles as state: below zero the egg is ready, otherwise it is waiting or hatching. Touching or
 * selecting a ready egg leads to HatchBFD, which sets hatching_ and schedules Hatch to spawn the
 * animal and remove the egg. SetData puts back a saved due_, which start then keeps.
 */
#include "game/farm/SpawnEgg.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics/Contact.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/time/DateTime.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Text.h"
#include "game/core/AudioPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/MobObj.h"
#include "game/persistence/RecordCheck.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"
#include "game/services/AdEggHatch.h"
#include "game/services/AnalyticsManager.h"

namespace pondaro {

namespace {

int64_t NowTicks() { return engine::DateTime::now().ticks(); }

std::vector<std::string> SplitPieces(const std::string& text) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at = text.find('/'); at != std::string::npos; at = text.find('/', from)) {
    pieces.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

// The whole text must be one int: an empty text, a trailing letter or a number too large for int
// gives nullopt rather than a partial value.
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// due_, loaded_, hatching_ and ad are not copied either, so an egg made from a template works out
// its own due moment and finds its own ad button in start.
SpawnEgg::SpawnEgg(const SpawnEgg& o)
    : engine::Component(o),
      ICollidable(o),
      IStoreable(o),
      SelectableClass(o),
      sort(o.sort),
      spawnName(o.spawnName),
      spawnData(o.spawnData),
      time(o.time),
      checkSpan(o.checkSpan),
      timeTxt(o.timeTxt),
      hintHandTime(o.hintHandTime),
      keyHatchedEggCount(o.keyHatchedEggCount) {}

int SpawnEgg::NowMinute() { return engine::DateTime::now().minute(); }

std::string SpawnEgg::TimeLabel(engine::TimeSpan left) {
  // Total minutes, so that an hour and five minutes reads 65:00, not 05:00.
  const int minutes = static_cast<int>(left.ticks() / engine::TimeSpan::TicksPerMinute);
  return engine::text::format("{0:D2}:{1:D2}", minutes, left.seconds());
}

void SpawnEgg::start() {
  ad = getComponent<AdEggHatch>();
  const int64_t now = NowTicks();
  // A due moment from a save is kept; otherwise time is read as minutes, so 20 puts the due moment
  // 20 minutes from now.
  if (!loaded_ || due_ <= 0)
    due_ = now + static_cast<int64_t>(time) * engine::TimeSpan::TicksPerMinute;
  if (time <= 0 && !loaded_) {
    checkSpan = engine::TimeSpan(-now);
    BirthAlert();
    return;
  }
  StartCounting();
}

void SpawnEgg::StartCounting() {
  checkSpan = engine::TimeSpan(due_ - NowTicks());
  SetTimer();
  // start, CheckTimer and SetRemaining can each come here, so the old repeat is cancelled first;
  // otherwise two countdowns would run side by side.
  cancelInvoke("TimeCounter");
  invokeRepeating("TimeCounter", 1, 1, [this] { TimeCounter(); });
}

void SpawnEgg::TimeCounter() {
  // Read against the clock each second, so a jump of the clock counts at once.
  checkSpan = engine::TimeSpan(due_ - NowTicks());
  if (checkSpan.totalSeconds() > 0) {
    // Only the minutes part: 65 minutes left gives 5, and the last minute gives 0, which is still
    // not ready.
    time = checkSpan.minutes();
    SetTimer();
    return;
  }
  cancelInvoke("TimeCounter");
  BirthAlert();
  if (PopupClass* tool = MenuManager::GetMenu("ToolAction")) tool->OffMenu();
  onBirthReady.raise();
}

void SpawnEgg::SetRemaining(engine::TimeSpan left) {
  due_ = NowTicks() + left.ticks();
  StartCounting();
}

void SpawnEgg::SetTimer() {
  if (engine::Text* label = timeTxt.get()) label->setText(TimeLabel(checkSpan));
}

// Ready is kept in two places that must agree: time at -1, which Selected, OfferAd, CheckTimer and
// ReturnData test, and the label text "Ready!", which onCollisionEnter compares. Changing the text
// here alone would stop the hatch by touch.
void SpawnEgg::BirthAlert() {
  time = -1;
  if (engine::Text* label = timeTxt.get()) label->setText("Ready!");
  if (auto* anim = getComponent<engine::Animator>()) anim->setBool("Ready", true);
}

void SpawnEgg::CheckTimer() {
  // HatchBFD has set time to 1, so without this exit the countdown would start again in the middle
  // of the hatch.
  if (hatching_) return;
  const engine::TimeSpan left(due_ - NowTicks());
  if (left.totalSeconds() <= 0) {
    // Ready on the first tick of the countdown.
    if (time >= 0) time = 1;
  } else {
    // Between 1 and 60, so a waiting egg never looks ready: 125 minutes left gives 125 % 60 + 1 =
    // 6.
    time = static_cast<int>(left.totalMinutes()) % 60 + 1;
  }
  if (isActiveAndEnabled() && time >= 0) StartCounting();
}

void SpawnEgg::HatchBFD() {
  // One egg, one animal: touches and taps during the hatch change nothing.
  if (hatching_) return;
  hatching_ = true;
  time = 1;
  if (PopupClass* bfd = MenuManager::GetMenu("BFD")) bfd->CallMenuAnim("PetEnter", true);
  invoke("Hatch", kHatchDelay, [this] { Hatch(); });
  OnHatchEgg.raise();
}

std::optional<SpawnEgg::Child> SpawnEgg::ParseSpawnData(const std::string& data, size_t partCount) {
  std::vector<std::string> pieces = SplitPieces(data);
  // With fewer pieces nameEnd would be zero, leaving no name, or wrap around, as the sizes are
  // unsigned.
  if (data.empty() || pieces.size() < partCount + 2) return std::nullopt;
  // The grade and variants are the last pieces: a name saved with a "/" in it still reads right.
  const size_t nameEnd = pieces.size() - partCount - 1;
  std::string name;
  // With two parts, "Bo/b/2/1/0" gives nameEnd 2, the name "Bob" without its slash, grade 2 and
  // variants 1 and 0.
  for (size_t k = 0; k < nameEnd; ++k) name += pieces[k];
  const auto grade = ParseInt(pieces[nameEnd]);
  if (!grade) return std::nullopt;
  Child child{name, *grade, {}};
  for (size_t k = 0; k < partCount; ++k) {
    const auto v = ParseInt(pieces[nameEnd + 1 + k]);
    if (!v) return std::nullopt;
    child.variants.push_back(*v);
  }
  return child;
}

namespace {

// Life and growth each grow by 1 up to (not including) grade + whole part of rndGrowth + 1.
void GrowLimits(MobObj& mob) {
  engine::Random& rnd = engine::random();
  // Grade 2 and rndGrowth 0.7 give a top of 3, so each limit gains 1 or 2.
  const int top = mob.configNow + static_cast<int>(mob.rndGrowth) + 1;
  mob.maxLife += rnd.range(1, top);
  mob.maxGrowth += rnd.range(1, top);
}

void SetUpBought(MobObj& mob) {
  engine::Random& rnd = engine::random();
  mob.configNow = rnd.range(0, std::max(0, engine::prefs().getInt("Level", 0)));
  mob.rndGrowth = rnd.range(0.0f, 1.0f);
  // Reads configNow and rndGrowth, so both must be drawn before it.
  GrowLimits(mob);
  mob.configs.assign(mob.parts.size(), 0);
  for (size_t k = 0; k < mob.parts.size(); ++k) {
    // A part with a "+" in its name draws against the kind's maxConfig; the others are held to the
    // animal's own grade.
    const bool free = mob.parts[k].find('+') != std::string::npos;
    mob.configs[k] = rnd.range(0, free ? mob.maxConfig : mob.configNow);
  }
}

}  // namespace

// Works on the spawned animal, since its number of parts decides how spawnData is split. Data that
// does not parse falls back to the random set-up of a bought egg.
void SpawnEgg::SetUpChild(engine::GameObject& made) const {
  // The animal's own start-up applies the grade and variants to its looks.
  if (MobObj* mob = made.getComponent<MobObj>()) {
    if (const auto child = ParseSpawnData(spawnData, mob->parts.size())) {
      made.setName(child->name);
      // Older eggs may carry a grade past the kind's highest one: it is capped when read.
      mob->configNow = std::clamp(child->grade, 0, std::max(mob->maxConfig, 0));
      mob->configs = child->variants;
      mob->rndGrowth = engine::random().range(mob->rndGrowth, 1.0f);
      GrowLimits(*mob);
    } else {
      SetUpBought(*mob);
    }
  }
  if (EventManager* hub = EventManager::main.get()) hub->SelectdObj(&made);
}

void SpawnEgg::Hatch() {
  GameManager* game = GameManager::main.get();
  engine::GameObject* prefab = game ? game->GetSpawn(spawnName) : nullptr;
  if (prefab == nullptr) {
    // Nothing to hatch into: the egg stays, ready, rather than vanish.
    engine::log::warning("no template \"" + spawnName + "\" to hatch");
    // Cleared, with time back at -1, so that a later touch or selection can try the hatch again.
    hatching_ = false;
    BirthAlert();
    return;
  }
  if (PlayerControl* farmer = GameManager::farmer.get()) farmer->objTarget.reset();
  engine::GameObject* made = game->SpawnObj(prefab, transform().parent(), transform().position());
  if (made != nullptr) SetUpChild(*made);
  const engine::Vec3 at = transform().position();
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("Fart");
  if (ParticleManager* particles = ParticleManager::main.get()) {
    particles->ParticleAtPos("DirtPuff", at);
    particles->ParticleAtPos("StarPuff", at);
  }
  engine::Prefs& prefs = engine::prefs();
  prefs.setInt(keyHatchedEggCount, prefs.getInt(keyHatchedEggCount, 0) + 1);
  AnalyticsManager::SendAnalytic("HatchEgg");
  // Out of the farm at once, so that a save right now holds the animal and not the egg.
  gameObject().setActive(false);
  world().destroy(&gameObject(), kRemoveDelay);
  if (engine::Text* label = timeTxt.get()) label->setText("?");
  if (EventManager* hub = EventManager::main.get()) hub->SaveData();
}

void SpawnEgg::update() {
  if (engine::SortingGroup* group = sort.get()) {
    // Lower eggs get higher orders: y = 2 gives -202 and y = -2 gives 202.
    group->order = engine::mathf::roundToInt(-101 * transform().position().y);
  }
}

void SpawnEgg::OfferAd() {
  // A ready egg hatches at once when selected, so it needs no ad (its button is off by then).
  AdEggHatch* button = ad.get();
  if (button == nullptr || !button->isActiveAndEnabled() || hatching_ || time < 0) return;
  button->ShowAd();
}

// Both branches can run in one call. With time at 0, as in the last minute of the wait, the
// farmer's contact still reaches Selected, which raises OnSelected but hatches only below zero.
void SpawnEgg::CollisionCheck(engine::GameObject* obj, const std::string& type) {
  if (type == "ActionSelect") {
    GameManager::selected = &gameObject();
    OfferAd();
  }
  if (obj != nullptr && obj->compareTag("Farmer") && time <= 0) Selected(obj);
}

void SpawnEgg::Selected(engine::GameObject* /*obj*/) {
  GameManager::selected = &gameObject();
  OnSelected.raise();
  if (time < 0) HatchBFD();
}

void SpawnEgg::onCollisionEnter(const engine::Contact& contact) {
  const engine::Text* label = timeTxt.get();
  if (contact.otherObject == nullptr || !contact.otherObject->compareTag("Farmer")) return;
  if (label != nullptr && label->text() == "Ready!") HatchBFD();
}

StoreDataClass SpawnEgg::ReturnData() {
  StoreDataClass data;
  const int64_t left = due_ - NowTicks();
  // A ready or overdue egg is stored as "1", a tick so long past that CheckTimer finds no time
  // left after loading and the first tick of the countdown makes the egg ready.
  const bool counting = time >= 0 && left > 0;
  // SetData reads back s[1], s[2] and the position in i[2] and i[3], so these places must not
  // move.
  data.s = {gameObject().name(), spawnData, counting ? std::to_string(due_) : std::string("1")};
  const engine::Vec3 p = transform().position();
  data.i = {0, checkSpan.minutes() + NowMinute(), RecordCheck::toTenths(p.x),
            RecordCheck::toTenths(p.y)};
  return data;
}

void SpawnEgg::SetData(const StoreDataClass& storeData) {
  RecordCheck check(gameObject().name());
  if (check.lengths(storeData, 4, 0, 3)) {
    check.positionTenths("x", storeData.i[2]).positionTenths("y", storeData.i[3]);
  }
  if (check) {
    int64_t ticks = 0;
    const std::string& due = storeData.s[2];
    const auto [end, ec] = std::from_chars(due.data(), due.data() + due.size(), ticks);
    // "1" (or any moment passed) is an egg without a running timer.
    const bool whole = ec == std::errc() && end == due.data() + due.size();
    // A text that is not entirely a number becomes -1, which lies outside the range and so fails
    // the check.
    check.range("due", whole ? ticks : -1, 0, engine::DateTime::MaxTicks);
    if (check) {
      spawnData = storeData.s[1];
      if (ticks > 0) {
        due_ = ticks;
        checkSpan = engine::TimeSpan(ticks);
        loaded_ = true;
      }
    }
  }
  if (check) {
    transform().setPosition(
        {RecordCheck::fromTenths(storeData.i[2]), RecordCheck::fromTenths(storeData.i[3]), 0});
  }
  CheckTimer();
}

ENGINE_REGISTER_COMPONENT(SpawnEgg, "SpawnEgg") {
  b.op("HatchBFD", &SpawnEgg::HatchBFD);
  b.op("CheckTimer", &SpawnEgg::CheckTimer);
  b.op("SetTimer", &SpawnEgg::SetTimer);
}

}  // namespace pondaro
