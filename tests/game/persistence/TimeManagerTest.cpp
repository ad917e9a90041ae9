/*
 * Tests moments kept in the preferences as decimal ticks of local time: storing one, asking
 * whether it has passed and measuring what is left. Each test builds its own TestWorld, whose
 * clock stands still until it is advanced, so ticks can be compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "game/persistence/TimeManager.h"
#include "support/TestWorld.h"

namespace {

using engine::TimeSpan;
using pondaro::TimeManager;

TEST(TimeManagerTest, MomentsAreStoredAsDecimalTicksOfLocalTime) {
  testing_support::TestWorld tw;
  // With an offset other than zero, a moment stored in UTC would differ by two hours and fail the
  // comparison.
  tw.clock().setLocalOffset(TimeSpan::fromHours(2));
  TimeManager::SetDate("Tools", 1, 30);
  const int64_t expected = (engine::DateTime::now() + TimeSpan::fromMinutes(90)).ticks();
  EXPECT_EQ(engine::prefs().getString("Tools"), std::to_string(expected));
  EXPECT_EQ(TimeManager::newTime, expected);
  EXPECT_TRUE(tw.log().contains("Tools Set Date: "));
}

TEST(TimeManagerTest, CheckDateIsDueOnlyOnceTheMomentHasPassedByATick) {
  testing_support::TestWorld tw;
  EXPECT_TRUE(TimeManager::CheckDate("Tools")) << "a missing key is due";
  TimeManager::SetDate("Tools", 0, 30);
  EXPECT_FALSE(TimeManager::CheckDate("Tools"));
  tw.advanceClock(TimeSpan::fromMinutes(30));
  EXPECT_FALSE(TimeManager::CheckDate("Tools")) << "exactly now is not past";
  EXPECT_FALSE(TimeManager::checkbool);
  // One tick is the smallest step, so this pins the comparison as strictly past the moment.
  tw.advanceClock(TimeSpan(1));
  EXPECT_TRUE(TimeManager::CheckDate("Tools"));
  EXPECT_TRUE(TimeManager::checkbool);
  EXPECT_TRUE(tw.log().contains("Tools Check Date: "));
}

TEST(TimeManagerTest, TimeForNextReloadCountsTheMinutesPartLeft) {
  struct Case {
    TimeSpan left;
    int minutes;
  };
  // Seconds are cut, not rounded: 29:40 gives 29 and 0:40 gives 0. A stamp five minutes overdue
  // gives -5.
  const Case cases[] = {
      {TimeSpan::fromParts(0, 1, 10, 0), 10},  // the hours are not counted
      {TimeSpan::fromParts(0, 0, 29, 40), 29}, {TimeSpan::fromParts(0, 0, 1, 30), 1},
      {TimeSpan::fromSeconds(40), 0},          {TimeSpan::fromSeconds(30), 0},
      {-TimeSpan::fromMinutes(5), -5},
  };
  for (const Case& c : cases) {
    testing_support::TestWorld tw;
    engine::prefs().setString("pastTimeStamp",
                              std::to_string((engine::DateTime::now() + c.left).ticks()));
    EXPECT_EQ(TimeManager::TimeForNextReload(), c.minutes) << c.left.toString();
  }
  // A new world holds no stamp from the rows above, which the missing-key check depends on.
  testing_support::TestWorld tw;
  EXPECT_LE(TimeManager::TimeForNextReload(), 0) << "a missing stamp is due";
}

TEST(TimeManagerTest, GetSpanIsTheMomentMinusNow) {
  testing_support::TestWorld tw;
  TimeManager::SetDate("startDate", 0, 0);
  tw.advanceClock(TimeSpan::fromDays(2));
  // The stored moment was the present, so two days later the span is negative.
  EXPECT_EQ(TimeManager::GetSpan("startDate"), -TimeSpan::fromDays(2));
  EXPECT_EQ(TimeManager::GetSpan("startDate").days(), -2);
  // A missing key counts as zero ticks, which makes the span zero minus now.
  EXPECT_EQ(TimeManager::GetSpan("missing"), TimeSpan(-engine::DateTime::now().ticks()));
  EXPECT_EQ(TimeManager::MakeSpan(1, 2, 3, 4), TimeSpan::fromParts(1, 2, 3, 4));
}

TEST(TimeManagerTest, TheMainInstanceLogsTheMinutesLeftWhenCreated) {
  testing_support::TestWorld tw;
  // The stamp must be stored before the component is created, because the line with the minutes
  // left is logged at creation.
  TimeManager::SetDate("pastTimeStamp", 0, 12);
  tw.world().createObject("Time")->addComponent<TimeManager>();
  EXPECT_TRUE(tw.log().contains("Faltan 12  minutos"));
  EXPECT_NE(TimeManager::main.get(), nullptr);
}

}  // namespace
