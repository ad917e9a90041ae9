#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A moment as ticks of 100 ns since 0001-01-01 00:00 of the proleptic Gregorian calendar, with a
// kind that says whether it is local time, UTC or unspecified. Moments stay within years
// 1..9999: arithmetic that would leave the range stops at its ends. Comparisons look at the ticks
// only, not the kind.
class DateTime {
 public:
  static constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  constexpr DateTime() = default;
  // Ticks outside [0, MaxTicks] are brought to the nearest end.
  constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
  // Components out of range are clamped into it (month 13 -> 12, 31 April -> 30 April);
  // use tryCreate() to reject them instead.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);
  static std::optional<DateTime> tryCreate(int year, int month, int day, int hour = 0,
                                           int minute = 0, int second = 0,
                                           DateTimeKind kind = DateTimeKind::Unspecified);

  static bool isLeapYear(int year);
  // 0 for a month outside 1..12.
  static int daysInMonth(int year, int month);

  constexpr int64_t ticks() const { return ticks_; }
  constexpr DateTimeKind kind() const { return kind_; }
  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  int millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
  }
  DayOfWeek dayOfWeek() const;
  // 1 to 366.
  int dayOfYear() const;
  // Midnight of the same day, same kind.
  DateTime date() const;
  TimeSpan timeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  DateTime add(TimeSpan span) const;
  DateTime addTicks(int64_t ticks) const { return add(TimeSpan(ticks)); }
  // Fractions are kept to the nearest tick.
  DateTime addMilliseconds(double ms) const { return add(TimeSpan::fromMilliseconds(ms)); }
  DateTime addSeconds(double s) const { return add(TimeSpan::fromSeconds(s)); }
  DateTime addMinutes(double m) const { return add(TimeSpan::fromMinutes(m)); }
  DateTime addHours(double h) const { return add(TimeSpan::fromHours(h)); }
  DateTime addDays(double d) const { return add(TimeSpan::fromDays(d)); }
  // The same day of a later or earlier month, or that month's last day when it is shorter.
  DateTime addMonths(int months) const;
  DateTime addYears(int years) const { return addMonths(years * 12); }

  // Seconds since 1970-01-01 00:00 UTC; local and unspecified moments are taken as local time.
  static DateTime fromUnixSeconds(int64_t seconds);
  int64_t toUnixSeconds() const;
  // Both use the current wall clock's offset. Unspecified counts as local when going to UTC and
  // as UTC when going to local, as the usual date types do.
  DateTime toUniversalTime() const;
  DateTime toLocalTime() const;

  // Read the current wall clock (see Clock.h).
  static DateTime now();
  static DateTime utcNow();
  static DateTime today();

  // "yyyy-MM-dd HH:mm:ss".
  std::string toString() const;
  // Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-ddTHH:mm:ss" as an unspecified moment.
  static std::optional<DateTime> tryParse(std::string_view text);

  friend DateTime operator+(DateTime d, TimeSpan s) { return d.add(s); }
  friend DateTime operator-(DateTime d, TimeSpan s) { return d.add(-s); }
  friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
  friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
  friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
