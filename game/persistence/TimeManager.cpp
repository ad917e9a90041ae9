/*
 * Stores moments as tick counts in the preference store and measures the current time against
 * them. SetDate writes a moment; CheckDate, GetSpan and TimeForNextReload read one through
 * StoredMoment and subtract. The statics newTime and checkbool are overwritten by later calls for
 * any key, so the returned values are the ones to rely on.
 */
#include "game/persistence/TimeManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Prefs.h"
#include "engine/time/DateTime.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace pondaro {

engine::Ref<TimeManager> TimeManager::main;
int64_t TimeManager::newTime = 0;
bool TimeManager::checkbool = false;

namespace {
constexpr const char* kReloadStampKey = "pastTimeStamp";

int64_t nowTicks() { return engine::DateTime::now().ticks(); }

std::string minutesAndSeconds(int64_t ticks) { return engine::TimeSpan(ticks).toString("mm\\:ss"); }
}  // namespace

std::optional<int64_t> TimeManager::StoredMoment(const std::string& key) {
  if (!engine::prefs().hasKey(key)) return std::nullopt;
  int64_t ticks = 0;
  if (!engine::text::tryParseInt64(engine::prefs().getString(key), ticks)) return std::nullopt;
  return ticks;
}

void TimeManager::SetDate(const std::string& key, int hours, int min) {
  newTime = nowTicks() + MakeSpan(0, hours, min, 0).ticks();
  engine::prefs().setString(key, std::to_string(newTime));
  engine::log::info(key + " Set Date: " + minutesAndSeconds(newTime));
}

bool TimeManager::CheckDate(const std::string& key) {
  checkbool = false;
  const std::optional<int64_t> stored = StoredMoment(key);
  newTime = nowTicks() - stored.value_or(0);
  // The moment itself is not yet past: a difference of 0 ticks gives false, 1 tick gives true. A
  // value that is no tick count reads as missing and so gives true as well.
  checkbool = newTime > 0 || !stored;
  engine::log::info(key + " Check Date: " + minutesAndSeconds(newTime));
  return checkbool;
}

engine::TimeSpan TimeManager::GetSpan(const std::string& key) {
  return engine::TimeSpan(StoredMoment(key).value_or(0) - nowTicks());
}

engine::TimeSpan TimeManager::MakeSpan(int days, int hrs, int min, int sec) {
  return engine::TimeSpan::fromParts(days, hrs, min, sec);
}

int TimeManager::TimeForNextReload() {
  newTime = nowTicks() - StoredMoment(kReloadStampKey).value_or(0);
  // The difference is negative while time is left, hence the sign change. A moment 90 minutes
  // ahead gives -90 minutes, whose minutes part is -30, so the result is 30.
  return -engine::TimeSpan(newTime).minutes();
}

void TimeManager::awake() {
  // The first instance keeps the reference; a later one does not replace it while it is set.
  if (!main) main = this;
  engine::log::info("Faltan " + std::to_string(TimeForNextReload()) + "  minutos");
}

ENGINE_REGISTER_COMPONENT(TimeManager, "TimeManager") {}

}  // namespace pondaro
