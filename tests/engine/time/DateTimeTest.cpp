/*
 * Pins down calendar arithmetic on 100-nanosecond ticks: splitting into parts, adding, clamping at
 * both ends of the range, Unix seconds, local time and text. The plain tests build their values
 * directly. The fixture tests swap a settable clock into the shared slot that now, utcNow and
 * today read, then put the former clock back. Most expected values are written out as text or
 * ticks, so an error in one conversion is not hidden by its inverse.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/TestClock.h"

namespace engine {
namespace {

struct DateCase {
  int year, month, day;
  DayOfWeek weekday;
  int dayOfYear;
};

TEST(DateTime, PartsAroundLeapYearsAndMonthEnds) {
  // The table mixes leap and common century years. 2000 divides by 400 and has a 29 February, so 1
  // March is day 61; 1900 and 2100 do not, so there it is day 60.
  const DateCase cases[] = {
      {1, 1, 1, DayOfWeek::Monday, 1},        {1970, 1, 1, DayOfWeek::Thursday, 1},
      {2000, 2, 29, DayOfWeek::Tuesday, 60},  {2000, 3, 1, DayOfWeek::Wednesday, 61},
      {2000, 12, 31, DayOfWeek::Sunday, 366}, {1900, 2, 28, DayOfWeek::Wednesday, 59},
      {1900, 3, 1, DayOfWeek::Thursday, 60},  {2024, 2, 29, DayOfWeek::Thursday, 60},
      {2023, 12, 31, DayOfWeek::Sunday, 365}, {2026, 1, 1, DayOfWeek::Thursday, 1},
      {9999, 12, 31, DayOfWeek::Friday, 365}, {2100, 3, 1, DayOfWeek::Monday, 60},
  };
  for (const auto& c : cases) {
    // A time two seconds before midnight makes a rounding or carry error show up as the wrong day.
    const DateTime d(c.year, c.month, c.day, 23, 59, 58);
    SCOPED_TRACE(d.toString());
    EXPECT_EQ(d.year(), c.year);
    EXPECT_EQ(d.month(), c.month);
    EXPECT_EQ(d.day(), c.day);
    EXPECT_EQ(d.hour(), 23);
    EXPECT_EQ(d.minute(), 59);
    EXPECT_EQ(d.second(), 58);
    EXPECT_EQ(d.dayOfWeek(), c.weekday);
    EXPECT_EQ(d.dayOfYear(), c.dayOfYear);
    // date() must drop the whole time of day, which leaves a tick count that divides evenly by a
    // day.
    EXPECT_EQ(d.date().ticks() % TimeSpan::TicksPerDay, 0);
    EXPECT_EQ(d.date().day(), c.day);
  }
}

TEST(DateTime, TicksOfKnownMoments) {
  EXPECT_EQ(DateTime(1, 1, 1).ticks(), 0);
  EXPECT_EQ(DateTime(1970, 1, 1).ticks(), DateTime::UnixEpochTicks);
  // A second has 10,000,000 ticks. This value is the first tick of the last second and MaxTicks is
  // the final one, hence the difference of 9,999,999.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).ticks(), DateTime::MaxTicks - 9'999'999);
  // That is 739,616 whole days of 864,000,000,000 ticks plus half a day for noon.
  EXPECT_EQ(DateTime(2026, 1, 1, 12, 0, 0).ticks(), 639'028'656'000'000'000);
}

TEST(DateTime, AdditionCrossesMonthsAndYears) {
  const DateTime feb28(2024, 2, 28, 12, 0, 0);
  EXPECT_EQ(feb28.addDays(1).toString(), "2024-02-29 12:00:00");
  EXPECT_EQ(feb28.addDays(2).toString(), "2024-03-01 12:00:00");
  EXPECT_EQ(DateTime(2023, 12, 31, 23, 59, 59).addSeconds(1).toString(), "2024-01-01 00:00:00");
  // Fractions and negative amounts are accepted: twelve and a half hours before noon is 23:30 on
  // the previous day.
  EXPECT_EQ(feb28.addHours(-12.5).toString(), "2024-02-27 23:30:00");
  EXPECT_EQ(feb28.addMinutes(90).toString(), "2024-02-28 13:30:00");
  // Month and year steps keep the day where they can and otherwise fall back to the month's last
  // day, so 31 January becomes 29 February.
  EXPECT_EQ(DateTime(2024, 1, 31).addMonths(1).toString(), "2024-02-29 00:00:00");
  EXPECT_EQ(DateTime(2024, 2, 29).addYears(1).toString(), "2025-02-28 00:00:00");
  // Going back 15 months crosses two year ends: three months reach December 2023, twelve more
  // reach December 2022.
  EXPECT_EQ(DateTime(2024, 3, 15).addMonths(-15).toString(), "2022-12-15 00:00:00");
  EXPECT_EQ(feb28.addSeconds(0.25).millisecond(), 250);
  EXPECT_EQ((feb28 + TimeSpan::fromMinutes(1)).minute(), 1);
  EXPECT_EQ((feb28 - TimeSpan::fromDays(28)).toString(), "2024-01-31 12:00:00");
  EXPECT_EQ(feb28.addDays(2) - feb28, TimeSpan::fromDays(2));
  EXPECT_EQ(feb28.addTicks(1).ticks(), feb28.ticks() + 1);
  EXPECT_LT(feb28, feb28.addTicks(1));
}

TEST(DateTime, StaysInsideItsRange) {
  // Results beyond either end stop at tick 0 or MaxTicks instead of wrapping or failing.
  EXPECT_EQ(DateTime(1, 1, 1).addDays(-1).ticks(), 0);
  EXPECT_EQ(DateTime(9999, 12, 31).addDays(5).ticks(), DateTime::MaxTicks);
  EXPECT_EQ(DateTime(1, 1, 1).add(TimeSpan::minValue()).ticks(), 0);
  // The raw sum of these two tick counts does not fit in 64 bits, so the limit has to be applied
  // without relying on a plain addition.
  EXPECT_EQ(DateTime(5000, 1, 1).add(TimeSpan::maxValue()).ticks(), DateTime::MaxTicks);
  EXPECT_EQ(DateTime(9999, 6, 1).addYears(5).ticks(), DateTime::MaxTicks);
  // The constructor pulls bad parts into range, giving 0001-01-01 here and 30 April for 31 April
  // below. tryCreate takes the other path and returns nothing for such input.
  EXPECT_EQ(DateTime(-5, 0, 0).ticks(), 0);
  EXPECT_EQ(DateTime(2023, 4, 31).toString(), "2023-04-30 00:00:00");
  EXPECT_FALSE(DateTime::tryCreate(2023, 2, 29).has_value());
  EXPECT_FALSE(DateTime::tryCreate(2023, 1, 1, 24).has_value());
  EXPECT_TRUE(DateTime::tryCreate(2024, 2, 29).has_value());
}

TEST(DateTime, UnixSecondsAroundTheEpoch) {
  // The last entry is midnight on 0001-01-01, which is 719,162 days of 86,400 seconds before the
  // epoch.
  const int64_t cases[] = {0, 1, -1, 86'400, -86'400, 1'767'225'600, -62'135'596'800};
  for (int64_t s : cases) {
    const DateTime d = DateTime::fromUnixSeconds(s);
    EXPECT_EQ(d.kind(), DateTimeKind::Utc);
    EXPECT_EQ(d.toUnixSeconds(), s);
  }
  EXPECT_EQ(DateTime::fromUnixSeconds(-1).toString(), "1969-12-31 23:59:59");
  EXPECT_EQ(DateTime::fromUnixSeconds(1'767'225'600).toString(), "2026-01-01 00:00:00");
  // Ticks before a whole second still belong to the earlier second.
  EXPECT_EQ(DateTime(DateTime::UnixEpochTicks - 1, DateTimeKind::Utc).toUnixSeconds(), -1);
}

// Gives each test its own clock. The tests expect a new one to read noon on 1 January 2026, with
// local time equal to UTC until an offset is set.
class WithTestClock : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current clock must be saved before it is replaced, or TearDown would have nothing to
    // restore and later tests would run on this one.
    previous_ = currentWallClock();
    setWallClock(clock_);
  }
  void TearDown() override { setWallClock(previous_); }

  std::shared_ptr<TestClock> clock_ = std::make_shared<TestClock>();
  std::shared_ptr<WallClock> previous_;
};

TEST_F(WithTestClock, NowReadsTheInjectedClock) {
  EXPECT_EQ(DateTime::now().toString(), "2026-01-01 12:00:00");
  EXPECT_EQ(DateTime::now().kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTime::utcNow().kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::today().toString(), "2026-01-01 00:00:00");

  // The offset shifts local readings only. UTC stays at 12:00, and local time becomes 12 - 3 = 9.
  clock_->setLocalOffset(TimeSpan::fromHours(-3));
  EXPECT_EQ(DateTime::now().toString(), "2026-01-01 09:00:00");
  EXPECT_EQ(DateTime::utcNow().toString(), "2026-01-01 12:00:00");
  EXPECT_EQ(DateTime::now().toUniversalTime().toString(), "2026-01-01 12:00:00");
  EXPECT_EQ(DateTime::utcNow().toLocalTime().toString(), "2026-01-01 09:00:00");
  // A local value is taken back to UTC before its seconds are counted, so both readings name the
  // same moment.
  EXPECT_EQ(DateTime::now().toUnixSeconds(), DateTime::utcNow().toUnixSeconds());
  // Unspecified goes to UTC as local and to local as UTC.
  const DateTime plain(2026, 1, 1, 9, 0, 0);
  // With the offset at -3, nine o'clock read as local is 9 + 3 = 12 in UTC; read as UTC it is 9 -
  // 3 = 6 local.
  EXPECT_EQ(plain.toUniversalTime().hour(), 12);
  EXPECT_EQ(plain.toLocalTime().hour(), 6);
}

TEST_F(WithTestClock, SetAndAdvance) {
  clock_->setLocalOffset(TimeSpan::fromHours(2));
  // The kind of the value decides how it is stored: 23:30 local at +2 means 21:30 UTC.
  clock_->set(DateTime(2024, 2, 28, 23, 30, 0, DateTimeKind::Local));
  EXPECT_EQ(DateTime::now().toString(), "2024-02-28 23:30:00");
  EXPECT_EQ(DateTime::utcNow().toString(), "2024-02-28 21:30:00");
  clock_->advance(TimeSpan::fromMinutes(45));
  EXPECT_EQ(DateTime::now().toString(), "2024-02-29 00:15:00");
  clock_->advance(TimeSpan::fromDays(-1));
  EXPECT_EQ(DateTime::now().toString(), "2024-02-28 00:15:00");
  // Set from a UTC value, the same clock shows midnight as 02:00 local.
  clock_->set(DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(DateTime::now().toString(), "2000-01-01 02:00:00");
  clock_->setUtcTicks(DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime::utcNow().toUnixSeconds(), 0);
}

TEST(DateTime, ParsesItsOwnText) {
  const DateTime d(2031, 7, 9, 8, 7, 6);
  // The sample has whole seconds because the text carries no fraction, so the round trip can be
  // exact.
  const std::optional<DateTime> back = DateTime::tryParse(d.toString());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, d);
  EXPECT_EQ(DateTime::tryParse("2031-07-09")->toString(), "2031-07-09 00:00:00");
  EXPECT_EQ(DateTime::tryParse("2031-07-09T08:07:06")->second(), 6);
  // Parsing is strict where the constructor is lenient: missing zero padding, impossible dates,
  // hour 24, other separators, absent seconds and extra characters at either end are refused.
  const char* bad[] = {"",           "2031-7-9",         "2031-02-30", "2031-07-09 24:00:00",
                       "2031/07/09", "2031-07-09 08:07", "x031-07-09", "2031-07-09 08:07:06Z"};
  for (const char* text : bad) EXPECT_FALSE(DateTime::tryParse(text).has_value()) << text;
}

}  // namespace
}  // namespace engine
