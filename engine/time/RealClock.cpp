/*
 * Reads the time and the local offset from the operating system and scales both to DateTime ticks,
 * moving the time from the 1970 epoch to year 1.
 */
#include "engine/time/RealClock.h"

#include <chrono>
#include <ctime>

#include "engine/time/DateTime.h"

namespace engine {

int64_t RealClock::utcTicks() const {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, DateTime::TicksPerSecond>>;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<Ticks>(sinceEpoch).count() + DateTime::UnixEpochTicks;
}

int64_t RealClock::localOffsetTicks() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  // tm_gmtoff is in seconds, positive east of UTC, and includes daylight saving.
  return static_cast<int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

}  // namespace engine
