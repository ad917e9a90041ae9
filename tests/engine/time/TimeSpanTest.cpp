/*
 * Checks a signed duration counted in 100-nanosecond ticks: its parts and totals, rounding from
 * fractional units, saturating arithmetic and format strings. Most checks run through tables whose
 * rows hold a span and what it must yield. The limits of the 64-bit tick count come up in several
 * tests, because negation, magnitude and printing each need special care at the lowest value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/TimeSpan.h"

namespace engine {
namespace {

// The parts are what remains after the larger units are taken out, while totalMinutes is the whole
// span in one unit.
struct PartsCase {
  TimeSpan span;
  int days, hours, minutes, seconds, milliseconds;
  double totalMinutes;
};

TEST(TimeSpan, PartsAndTotalsCarryTheSign) {
  // In the first row, 1440 + 120 + 3 minutes plus 4.005 / 60 gives 1563.06675. A negative span has
  // the sign on each nonzero part, so -90 minutes is -1 hour and -30 minutes.
  const PartsCase cases[] = {
      {TimeSpan::fromParts(1, 2, 3, 4, 5), 1, 2, 3, 4, 5, 1563.0667500},
      {-TimeSpan::fromParts(1, 2, 3, 4, 5), -1, -2, -3, -4, -5, -1563.0667500},
      {TimeSpan::fromMinutes(-90), 0, -1, -30, 0, 0, -90},
      {TimeSpan::fromSeconds(-0.5), 0, 0, 0, 0, -500, -0.5 / 60},
      {TimeSpan::fromHours(49.5), 2, 1, 30, 0, 0, 2970},
      {TimeSpan::fromDays(-2), -2, 0, 0, 0, 0, -2880},
      {TimeSpan::fromMinutes(29) + TimeSpan::fromSeconds(40), 0, 0, 29, 40, 0, 29 + 40 / 60.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.span.toString());
    EXPECT_EQ(c.span.days(), c.days);
    EXPECT_EQ(c.span.hours(), c.hours);
    EXPECT_EQ(c.span.minutes(), c.minutes);
    EXPECT_EQ(c.span.seconds(), c.seconds);
    EXPECT_EQ(c.span.milliseconds(), c.milliseconds);
    // The other totals are derived from the minutes, and the tolerance is wider for the finer
    // units because their numbers are larger.
    EXPECT_NEAR(c.span.totalMinutes(), c.totalMinutes, 1e-9);
    EXPECT_NEAR(c.span.totalSeconds(), c.totalMinutes * 60, 1e-7);
    EXPECT_NEAR(c.span.totalHours(), c.totalMinutes / 60, 1e-9);
    EXPECT_NEAR(c.span.totalDays(), c.totalMinutes / 1440, 1e-9);
    EXPECT_NEAR(c.span.totalMilliseconds(), c.totalMinutes * 60000, 1e-4);
  }
}

TEST(TimeSpan, FromUnitsRoundsToTheNearestTick) {
  EXPECT_EQ(TimeSpan::fromSeconds(0.3).ticks(), 3'000'000);
  // This is 10,000.4 ticks and rounds down to 10,000. The next case is -10,000.6 and rounds away
  // from zero to -10,001, where cutting off would give -10,000.
  EXPECT_EQ(TimeSpan::fromMilliseconds(1.00004).ticks(), 10'000);
  EXPECT_EQ(TimeSpan::fromMilliseconds(-1.00006).ticks(), -10'001);
  EXPECT_EQ(TimeSpan::fromTicks(42).ticks(), 42);
  // Amounts too large for 64 bits stop at the nearest limit, and a value that is not a number
  // becomes zero.
  EXPECT_EQ(TimeSpan::fromDays(1e300), TimeSpan::maxValue());
  EXPECT_EQ(TimeSpan::fromDays(-1e300), TimeSpan::minValue());
  EXPECT_EQ(TimeSpan::fromDays(std::nan("")), TimeSpan::zero());
}

TEST(TimeSpan, ArithmeticSaturatesAndCompares) {
  const TimeSpan a = TimeSpan::fromMinutes(5);
  const TimeSpan b = TimeSpan::fromSeconds(30);
  EXPECT_EQ((a + b).totalSeconds(), 330);
  EXPECT_EQ((b - a).totalSeconds(), -270);
  EXPECT_EQ((b - a).duration(), TimeSpan::fromSeconds(270));
  EXPECT_LT(b, a);
  EXPECT_GT(a, b);
  EXPECT_NE(a, b);
  EXPECT_EQ(TimeSpan::maxValue() + a, TimeSpan::maxValue());
  EXPECT_EQ(TimeSpan::minValue() - a, TimeSpan::minValue());
  // The lowest 64-bit number has no positive counterpart, so its negation and its magnitude stop
  // at the maximum.
  EXPECT_EQ(-TimeSpan::minValue(), TimeSpan::maxValue());
  EXPECT_EQ(a - TimeSpan::minValue(), TimeSpan::maxValue());
  EXPECT_EQ(TimeSpan::minValue().duration(), TimeSpan::maxValue());
}

struct FormatCase {
  TimeSpan span;
  const char* format;
  const char* expected;
};

TEST(TimeSpan, Formats) {
  const TimeSpan t = TimeSpan::fromParts(0, 0, 5, 7);
  // The extra 1,234,500 ticks are 0.12345 seconds, which tells f, which keeps trailing zeros, from
  // F, which drops them.
  const TimeSpan long_ = TimeSpan::fromParts(3, 4, 5, 6) + TimeSpan::fromTicks(1'234'500);
  const TimeSpan neg = -TimeSpan::fromParts(0, 1, 2, 3);
  // Separators must be escaped or quoted, and a malformed pattern yields an empty string. Custom
  // patterns show parts, not totals, so 65 minutes prints 05 for mm. They also leave out the minus
  // sign, which the pattern has to write itself; "c" adds it.
  const FormatCase cases[] = {
      {t, "mm\\:ss", "05:07"},
      {t, "hh\\:mm\\:ss", "00:05:07"},
      {t, "m\\:s", "5:7"},
      {long_, "d\\.hh", "3.04"},
      {long_, "dd\\.hh\\:mm", "03.04:05"},
      {long_, "ss\\.fff", "06.123"},
      {long_, "ss\\.FFFFFFF", "06.12345"},
      {t, "ss\\.FFF", "07."},
      {long_, "'day 'd' at 'h", "day 3 at 4"},
      {long_, "\"[\"hh\"]\"", "[04]"},
      {long_, "%d", "3"},
      {neg, "mm\\:ss", "02:03"},
      {neg, "\\-hh\\:mm", "-01:02"},
      {TimeSpan::fromMinutes(65), "mm\\:ss", "05:00"},
      {t, "mm:ss", ""},
      {t, "hhh", ""},
      {t, "ffffffff", ""},
      {t, "mm\\", ""},
      {t, "'open", ""},
      {t, "x", ""},
      {t, "%", ""},
      {t, "c", "00:05:07"},
      {long_, "c", "3.04:05:06.1234500"},
      {neg, "c", "-01:02:03"},
      {long_, "g", "3:4:05:06.12345"},
      {t, "g", "0:05:07"},
      {long_, "G", "3:04:05:06.1234500"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span.toString(c.format), c.expected) << c.format;
  }
  EXPECT_EQ(long_.toString(), "3.04:05:06.1234500");
  // The magnitude here is one more than the largest signed 64-bit number, so printing cannot
  // simply negate the ticks first.
  EXPECT_EQ(TimeSpan::minValue().toString(), "-10675199.02:48:05.4775808");
  EXPECT_EQ(TimeSpan::minValue().toString("dddddddd"), "10675199");
}

}  // namespace
}  // namespace engine
