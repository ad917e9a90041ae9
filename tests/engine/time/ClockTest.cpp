/*
 * Checks the settable TestClock, the RealClock against the system time, and the swapping of the
 * clock used by the whole process. Times are counted in ticks, with the local offset kept apart
 * from UTC.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/RealClock.h"
#include "engine/time/TestClock.h"

namespace engine {
namespace {

TEST(TestClock, StartsAtAFixedMoment) {
  const TestClock clock;
  EXPECT_EQ(clock.utcTicks(), DateTime(2026, 1, 1, 12, 0, 0).ticks());
  EXPECT_EQ(clock.localOffsetTicks(), 0);
}

TEST(TestClock, OffsetMovesLocalTimeOnly) {
  TestClock clock;
  const int64_t utc = clock.utcTicks();
  clock.setLocalOffset(TimeSpan::fromHours(5.5));
  EXPECT_EQ(clock.utcTicks(), utc);
  // 5.5 hours are 330 minutes, so a fractional offset must not be cut to whole hours.
  EXPECT_EQ(clock.localOffsetTicks(), TimeSpan::fromMinutes(330).ticks());
  clock.advance(TimeSpan::fromTicks(1));
  EXPECT_EQ(clock.utcTicks(), utc + 1);
}

TEST(RealClock, AgreesWithTheSystem) {
  const RealClock clock;
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  // Cut to whole seconds to match time(). The reading must lie between the two calls around it,
  // which holds even if a second ticks over meanwhile.
  const int64_t seconds = clock.utcTicks() / DateTime::TicksPerSecond -
                          DateTime::UnixEpochTicks / DateTime::TicksPerSecond;
  const int64_t after = static_cast<int64_t>(std::time(nullptr));
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  // Present-day time zones lie within a day of UTC, on whole minutes.
  EXPECT_LT(std::abs(clock.localOffsetTicks()), TimeSpan::TicksPerDay);
  EXPECT_EQ(clock.localOffsetTicks() % TimeSpan::TicksPerMinute, 0);
}

TEST(Clock, ReplaceAndRestore) {
  // The clock is shared by the process, so the earlier one is kept here and put back at the end.
  const std::shared_ptr<WallClock> previous = currentWallClock();
  auto test = std::make_shared<TestClock>();
  setWallClock(test);
  EXPECT_EQ(&wallClock(), test.get());
  WallClock& held = wallClock();
  setWallClock(nullptr);
  EXPECT_NE(dynamic_cast<RealClock*>(&wallClock()), nullptr);
  // Gives up the test's own reference, so the reference held stays valid only if something else
  // keeps the replaced clock alive.
  test.reset();
  // The replaced clock is still alive for whoever obtained it.
  EXPECT_EQ(held.localOffsetTicks(), 0);
  setWallClock(previous);
  EXPECT_EQ(currentWallClock(), previous);
}

}  // namespace
}  // namespace engine
