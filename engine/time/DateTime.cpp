/*
 * Converts between a tick count and calendar fields, and builds date arithmetic, text and Unix
 * time on top of that. Only the count and the kind are stored: year, month and day are worked out
 * on demand by civilFromDays(), and daysFromCivil() goes the other way. Both treat 1 March as the
 * start of the year, so a leap day falls at its end. Conversions between local time and UTC take
 * their offset from the process-wide clock.
 */
#include "engine/time/DateTime.h"

#include <algorithm>

#include "engine/time/Clock.h"
#include "engine/time/WallClock.h"
#include "engine/util/Text.h"

namespace engine {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysToUnixEpoch = 719'162;

struct Civil {
  int year;
  int month;
  int day;
};

// Days since 0001-01-01 of a valid date (after H. Hinnant's days_from_civil).
int64_t daysFromCivil(int year, int month, int day) {
  // January and February count as months 10 and 11 of the year before. For 2024-02-29, y is 2023,
  // era 5, yoe 23, doy 337 + 28 = 365 and doe 8765.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the distance from 0000-03-01 to 1970-01-01, so the two constants together take off
  // 306 days and 0001-01-01 comes out as 0. 2024-02-29 gives 730485 + 8765 - 306 = 738944.
  return era * 146'097 + doe - 719'468 + kDaysToUnixEpoch;
}

Civil civilFromDays(int64_t days) {
  const int64_t z = days - kDaysToUnixEpoch + 719'468;
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const int64_t doe = z - era * 146'097;
  // Takes the leap days out before dividing; otherwise the last day of a leap year would land in
  // the next one. Day 738944 has doe 8765: (8765 - 6) / 365 is 23, while 8765 / 365 would be 24.
  const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Undoes the month formula of daysFromCivil(): doy 365 gives mp 11, then day 365 - 337 + 1 = 29
  // and month 2.
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

int64_t clampTicks(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks); }

int64_t ticksOf(int year, int month, int day, int hour, int minute, int second) {
  return daysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
         minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

bool validComponents(int year, int month, int day, int hour, int minute, int second) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DateTime::daysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
         minute < 60 && second >= 0 && second < 60;
}

// Reads exactly `width` decimal digits at `pos`.
std::optional<int> fixedNumber(std::string_view s, size_t pos, size_t width) {
  // Tested first so that a short text gives nullopt instead of a read past its end. Signs and
  // spaces fail the digit test below.
  if (pos + width > s.size()) return std::nullopt;
  int value = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind)
    : kind_(kind) {
  // Year and month are settled before the day, whose limit depends on them: 31 February 2023
  // becomes 28 February.
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  day = std::clamp(day, 1, daysInMonth(year, month));
  ticks_ = ticksOf(year, month, day, std::clamp(hour, 0, 23), std::clamp(minute, 0, 59),
                   std::clamp(second, 0, 59));
}

std::optional<DateTime> DateTime::tryCreate(int year, int month, int day, int hour, int minute,
                                            int second, DateTimeKind kind) {
  if (!validComponents(year, month, day, hour, minute, second)) return std::nullopt;
  return DateTime(ticksOf(year, month, day, hour, minute, second), kind);
}

bool DateTime::isLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::year() const { return civilFromDays(ticks_ / TimeSpan::TicksPerDay).year; }
int DateTime::month() const { return civilFromDays(ticks_ / TimeSpan::TicksPerDay).month; }
int DateTime::day() const { return civilFromDays(ticks_ / TimeSpan::TicksPerDay).day; }

// Day 719162, which is 1970-01-01, gives 719163 % 7 = 4, a Thursday.
DayOfWeek DateTime::dayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::dayOfYear() const {
  const int64_t days = ticks_ / TimeSpan::TicksPerDay;
  return static_cast<int>(days - daysFromCivil(civilFromDays(days).year, 1, 1)) + 1;
}

DateTime DateTime::date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

// A span longer than MaxTicks reaches an end from any moment, so cutting it to that length changes
// no result.
DateTime DateTime::add(TimeSpan span) const {
  // Both lie within int64 range, so clamping the wide sum is enough.
  const int64_t ticks = span.ticks() > MaxTicks    ? MaxTicks
                        : span.ticks() < -MaxTicks ? -MaxTicks
                                                   : span.ticks();
  return DateTime(clampTicks(ticks_ + ticks), kind_);
}

DateTime DateTime::addMonths(int months) const {
  const Civil c = civilFromDays(ticks_ / TimeSpan::TicksPerDay);
  // Months counted from year 0, so January of year 1 is 12 and December 9999 is 119999. 31 January
  // 2024 plus one month is 24289, which splits into year 2024 and month 2, and the day drops to
  // 29.
  const int64_t index = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
  if (index < 12) return DateTime(0, kind_);
  if (index >= 10000 * 12) return DateTime(MaxTicks, kind_);
  const int year = static_cast<int>(index / 12);
  const int month = static_cast<int>(index % 12) + 1;
  const int day = std::min(c.day, daysInMonth(year, month));
  return DateTime(daysFromCivil(year, month, day) * TimeSpan::TicksPerDay + timeOfDay().ticks(),
                  kind_);
}

DateTime DateTime::fromUnixSeconds(int64_t seconds) {
  constexpr int64_t kMinSeconds = -UnixEpochTicks / TicksPerSecond;
  constexpr int64_t kMaxSeconds = (MaxTicks - UnixEpochTicks) / TicksPerSecond;
  // Clamped before the multiplication, which could overflow for a large input.
  seconds = std::clamp(seconds, kMinSeconds, kMaxSeconds);
  return DateTime(seconds * TicksPerSecond + UnixEpochTicks, DateTimeKind::Utc);
}

int64_t DateTime::toUnixSeconds() const {
  // Both sides are divided before subtracting, so the rounding is downward before 1970 too: half a
  // second before the epoch gives -1, not 0.
  return toUniversalTime().ticks() / TicksPerSecond - UnixEpochTicks / TicksPerSecond;
}

DateTime DateTime::toUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // Local time is UTC plus the offset, so 12:00 at two hours ahead becomes 10:00 UTC. The clamp
  // matters near the ends of the range.
  return DateTime(clampTicks(ticks_ - wallClock().localOffsetTicks()), DateTimeKind::Utc);
}

DateTime DateTime::toLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(clampTicks(ticks_ + wallClock().localOffsetTicks()), DateTimeKind::Local);
}

DateTime DateTime::now() {
  // Both readings come from this one reference, so a clock swapped in between cannot supply the
  // offset for the other's time.
  const WallClock& clock = wallClock();
  return DateTime(clampTicks(clock.utcTicks() + clock.localOffsetTicks()), DateTimeKind::Local);
}

DateTime DateTime::utcNow() { return DateTime(wallClock().utcTicks(), DateTimeKind::Utc); }

DateTime DateTime::today() { return now().date(); }

std::string DateTime::toString() const {
  const Civil c = civilFromDays(ticks_ / TimeSpan::TicksPerDay);
  return text::format("{0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}", c.year, c.month, c.day, hour(),
                      minute(), second());
}

std::optional<DateTime> DateTime::tryParse(std::string_view text) {
  const std::optional<int> year = fixedNumber(text, 0, 4);
  const std::optional<int> month = fixedNumber(text, 5, 2);
  const std::optional<int> day = fixedNumber(text, 8, 2);
  // The day was read from positions 8 and 9, so once it is known to be present the text has at
  // least 10 characters and the separators can be indexed. The null tests must stay in front.
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (text.size() == 10) return tryCreate(*year, *month, *day);
  if (text.size() != 19 || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const std::optional<int> hour = fixedNumber(text, 11, 2);
  const std::optional<int> minute = fixedNumber(text, 14, 2);
  const std::optional<int> second = fixedNumber(text, 17, 2);
  if (!hour || !minute || !second) return std::nullopt;
  // Digits in the right places are not enough: tryCreate() still turns down dates such as
  // 2023-02-29.
  return tryCreate(*year, *month, *day, *hour, *minute, *second);
}

}  // namespace engine
