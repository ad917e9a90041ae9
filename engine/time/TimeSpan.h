#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A signed duration in ticks of 100 ns. Arithmetic saturates at the ends of the range instead of
// wrapping.
class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}

  static constexpr TimeSpan zero() { return TimeSpan(0); }
  static constexpr TimeSpan maxValue() { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan minValue() { return TimeSpan(INT64_MIN); }

  static constexpr TimeSpan fromTicks(int64_t ticks) { return TimeSpan(ticks); }
  // The nearest tick; NaN gives zero, values beyond the range the nearest end.
  static TimeSpan fromDays(double days);
  static TimeSpan fromHours(double hours);
  static TimeSpan fromMinutes(double minutes);
  static TimeSpan fromSeconds(double seconds);
  static TimeSpan fromMilliseconds(double milliseconds);
  static TimeSpan fromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                            int64_t milliseconds = 0);

  constexpr int64_t ticks() const { return ticks_; }
  // Parts carry the sign of the span: -1:30 has minutes() == -30 and hours() == -1.
  constexpr int days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  constexpr int hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  constexpr int minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  constexpr int seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  constexpr int milliseconds() const {
    return static_cast<int>(ticks_ / TicksPerMillisecond % 1000);
  }

  double totalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  double totalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  double totalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  double totalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  double totalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  // The absolute length.
  TimeSpan duration() const;

  // "[-][d.]hh:mm:ss[.fffffff]".
  std::string toString() const;
  // Standard "c", "g", "G", or custom: d..dddddddd, h, hh, m, mm, s, ss, f..fffffff,
  // F..FFFFFFF, '\' escapes, quoted literals, '%' before a lone specifier. Parts are written
  // without sign. Any other character or an unknown specifier gives an empty string.
  std::string toString(std::string_view format) const;

  TimeSpan operator-() const;
  TimeSpan& operator+=(TimeSpan other);
  TimeSpan& operator-=(TimeSpan other);
  friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return a += b; }
  friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return a -= b; }
  friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;
  friend constexpr bool operator==(TimeSpan a, TimeSpan b) = default;

 private:
  int64_t ticks_ = 0;
};

}  // namespace engine
