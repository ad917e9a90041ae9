/*
 * Keeps a hand-set UTC time and a local offset in two separate atomics.
 */
#include "engine/time/TestClock.h"

namespace engine {

TestClock::TestClock() : utcTicks_(DateTime(2026, 1, 1, 12, 0, 0).ticks()) {}

void TestClock::set(DateTime moment) {
  // At two hours ahead, 12:00 local is stored as 10:00 UTC.
  const int64_t offset = moment.kind() == DateTimeKind::Utc ? 0 : offsetTicks_.load();
  utcTicks_.store(moment.ticks() - offset);
}

void TestClock::advance(TimeSpan span) {
  utcTicks_.store((TimeSpan(utcTicks_.load()) + span).ticks());
}

}  // namespace engine
