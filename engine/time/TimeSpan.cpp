/*
 * Builds spans from doubles or whole parts and writes them as text. Sums and products that leave
 * the int64 range stop at its ends instead of wrapping. For text, partsOf() splits the ticks into
 * unsigned fields and customFormat() walks the format string over them; toString() rewrites the
 * standard formats as custom ones and puts the sign in front itself. A format that cannot be read
 * gives an empty string.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>

namespace engine {
namespace {

int64_t saturatedAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  // A sum overflows only when both operands have the same sign, so the sign of b tells which end
  // was passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

int64_t saturatedMul(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
  return r;
}

TimeSpan fromUnits(double value, int64_t ticksPerUnit) {
  const double ticks = value * static_cast<double>(ticksPerUnit);
  if (std::isnan(ticks)) return TimeSpan::zero();
  // This is 2^63, the first double above the int64 range. The lower test is strict because -2^63
  // itself still fits.
  if (ticks >= 9223372036854775808.0) return TimeSpan::maxValue();
  if (ticks < -9223372036854775808.0) return TimeSpan::minValue();
  return TimeSpan(std::llround(ticks));
}

// The unsigned parts of a span, as the custom format writes them.
struct Parts {
  int64_t days;
  int64_t hours;
  int64_t minutes;
  int64_t seconds;
  int64_t fraction;  // ticks within the second, 0 to 9'999'999
};

// Minus 90 minutes gives 0 days, 1 hour and 30 minutes; the sign is lost here and is up to the
// caller.
Parts partsOf(int64_t ticks) {
  // Split before negating so that the most negative span has a magnitude too.
  int64_t days = ticks / TimeSpan::TicksPerDay;
  int64_t time = ticks % TimeSpan::TicksPerDay;
  if (ticks < 0) {
    days = -days;
    time = -time;
  }
  return {days, time / TimeSpan::TicksPerHour % 24, time / TimeSpan::TicksPerMinute % 60,
          time / TimeSpan::TicksPerSecond % 60, time % TimeSpan::TicksPerSecond};
}

// Pads but never cuts: 123 at width 2 stays "123".
void appendPadded(std::string& out, int64_t value, size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

size_t runLength(std::string_view f, size_t i) {
  size_t n = 1;
  while (i + n < f.size() && f[i + n] == f[i]) ++n;
  return n;
}

// Cuts, does not round: 1234567 with count 3 is divided by ten four times and gives 123.
int64_t fractionDigits(int64_t fraction, size_t count) {
  for (size_t k = count; k < 7; ++k) fraction /= 10;
  return fraction;
}

// Writes one specifier run of `count` letters `c`; false when the run is not a specifier.
bool appendSpecifier(std::string& out, const Parts& p, char c, size_t count) {
  switch (c) {
    case 'd':
      if (count > 8) return false;
      appendPadded(out, p.days, count);
      return true;
    case 'h':
    case 'm':
    case 's':
      if (count > 2) return false;
      appendPadded(out, c == 'h' ? p.hours : (c == 'm' ? p.minutes : p.seconds), count);
      return true;
    case 'f':
      if (count > 7) return false;
      appendPadded(out, fractionDigits(p.fraction, count), count);
      return true;
    case 'F': {
      if (count > 7) return false;
      std::string digits;
      appendPadded(digits, fractionDigits(p.fraction, count), count);
      // Trailing zeros are dropped, so half a second under "FFF" goes from "500" to "5". A
      // fraction of all zeros writes nothing.
      const size_t last = digits.find_last_not_of('0');
      if (last != std::string::npos) out.append(digits, 0, last + 1);
      return true;
    }
    default:
      return false;
  }
}

bool isSpecifier(char c) {
  return c == 'd' || c == 'h' || c == 'm' || c == 's' || c == 'f' || c == 'F';
}

// Appends a quoted literal starting at f[i] (the quote); returns the index after it, or npos.
size_t appendQuoted(std::string& out, std::string_view f, size_t i) {
  // The closing quote must be the same character as the opening one, so the other kind can stand
  // inside; a backslash takes the next character as it is.
  const char quote = f[i++];
  while (i < f.size() && f[i] != quote) {
    if (f[i] == '\\') {
      if (++i == f.size()) return std::string_view::npos;
    }
    out += f[i++];
  }
  return i < f.size() ? i + 1 : std::string_view::npos;
}

// Separators have to be escaped or quoted: "hh\:mm" works, while the bare colon in "hh:mm" makes
// the whole result empty.
std::string customFormat(int64_t ticks, std::string_view f) {
  const Parts p = partsOf(ticks);
  std::string out;
  size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    if (isSpecifier(c)) {
      const size_t n = runLength(f, i);
      if (!appendSpecifier(out, p, c, n)) return {};
      i += n;
    } else if (c == '\\') {
      if (i + 1 == f.size()) return {};
      out += f[i + 1];
      i += 2;
    } else if (c == '\'' || c == '"') {
      i = appendQuoted(out, f, i);
      if (i == std::string_view::npos) return {};
    } else if (c == '%') {
      // '%' lets a single specifier letter stand as a whole custom format.
      if (i + 1 == f.size() || !isSpecifier(f[i + 1])) return {};
      // Steps over the '%' only; the next round handles the letter.
      ++i;
    } else {
      return {};
    }
  }
  return out;
}

}  // namespace

TimeSpan TimeSpan::fromDays(double days) { return fromUnits(days, TicksPerDay); }
TimeSpan TimeSpan::fromHours(double hours) { return fromUnits(hours, TicksPerHour); }
TimeSpan TimeSpan::fromMinutes(double minutes) { return fromUnits(minutes, TicksPerMinute); }
TimeSpan TimeSpan::fromSeconds(double seconds) { return fromUnits(seconds, TicksPerSecond); }
TimeSpan TimeSpan::fromMilliseconds(double ms) { return fromUnits(ms, TicksPerMillisecond); }

TimeSpan TimeSpan::fromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                             int64_t milliseconds) {
  int64_t t = saturatedMul(days, TicksPerDay);
  t = saturatedAdd(t, saturatedMul(hours, TicksPerHour));
  t = saturatedAdd(t, saturatedMul(minutes, TicksPerMinute));
  t = saturatedAdd(t, saturatedMul(seconds, TicksPerSecond));
  return TimeSpan(saturatedAdd(t, saturatedMul(milliseconds, TicksPerMillisecond)));
}

TimeSpan TimeSpan::duration() const { return ticks_ < 0 ? -*this : *this; }

// The lowest value has no positive counterpart in int64, so it becomes the highest. duration()
// relies on this too.
TimeSpan TimeSpan::operator-() const { return TimeSpan(ticks_ == INT64_MIN ? INT64_MAX : -ticks_); }

TimeSpan& TimeSpan::operator+=(TimeSpan other) {
  ticks_ = saturatedAdd(ticks_, other.ticks_);
  return *this;
}

TimeSpan& TimeSpan::operator-=(TimeSpan other) {
  // Here -other cannot be represented. From zero up the true result is above the range; below zero
  // it fits, as -1 - INT64_MIN is exactly INT64_MAX.
  if (other.ticks_ == INT64_MIN) {
    ticks_ = ticks_ >= 0 ? INT64_MAX : ticks_ - INT64_MIN;
  } else {
    ticks_ = saturatedAdd(ticks_, -other.ticks_);
  }
  return *this;
}

std::string TimeSpan::toString() const { return toString("c"); }

std::string TimeSpan::toString(std::string_view format) const {
  const Parts p = partsOf(ticks_);
  const std::string sign = ticks_ < 0 ? "-" : "";
  // Minus 90 minutes is "-01:30:00" here, "-1:30:00" under "g" and "-0:01:30:00.0000000" under
  // "G".
  if (format.empty() || format == "c" || format == "t" || format == "T") {
    return sign + customFormat(ticks_, std::string(p.days ? "d\\." : "") + "hh\\:mm\\:ss" +
                                           (p.fraction ? "\\.fffffff" : ""));
  }
  if (format == "g") {
    return sign + customFormat(ticks_, std::string(p.days ? "d\\:" : "") + "%h\\:mm\\:ss" +
                                           (p.fraction ? "\\.FFFFFFF" : ""));
  }
  if (format == "G") return sign + customFormat(ticks_, "d\\:hh\\:mm\\:ss\\.fffffff");
  // A single letter is a standard format; a lone specifier needs '%' before it.
  if (format.size() == 1) return {};
  // No sign is added for a custom format, so minus 90 minutes under "hh\:mm" reads "01:30".
  return customFormat(ticks_, format);
}

}  // namespace engine
