/*
 * Breaks numbers into a sign, significant digits and a power of ten, rounds those digits, and
 * writes them in fixed or exponent form. Working on decimal text makes rounding follow the digits
 * a reader sees, not the binary value. Each step strips trailing zeros, and zero is an empty digit
 * string, which the writers rely on to leave out the minus sign.
 */
#include "engine/util/TextDecimal.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace engine::text::detail {
namespace {

// Reads the shortest scientific form that std::to_chars writes ("-2.5e+00").
Decimal parseScientific(const char* begin, const char* end) {
  Decimal d;
  const char* p = begin;
  if (p != end && *p == '-') {
    d.negative = true;
    ++p;
  }
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') d.digits += *p;
  }
  int exponent = 0;
  if (p != end) {
    ++p;
    // std::from_chars does not accept a leading '+' and would leave the exponent at 0.
    if (p != end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
  }
  const size_t last = d.digits.find_last_not_of('0');
  if (last == std::string::npos) {
    d.digits.clear();
    d.scale = 0;
  } else {
    d.digits.resize(last + 1);
    // The point moves in front of the first digit: "2.5e+00" becomes digits "25" with scale 1,
    // meaning 0.25 times 10.
    d.scale = exponent + 1;
  }
  return d;
}

template <class T>
Decimal shortestOf(T value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return parseScientific(buffer, result.ptr);
}

void appendExponent(std::string& out, int exponent, char e, int minDigits) {
  out += e;
  out += exponent < 0 ? '-' : '+';
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits) {
    out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
  }
  out += digits;
}

}  // namespace

Decimal shortestDecimal(float value) { return shortestOf(value); }
Decimal shortestDecimal(double value) { return shortestOf(value); }

Decimal integerDecimal(int64_t value) {
  Decimal d;
  d.negative = value < 0;
  // Through unsigned so that the most negative value has a magnitude.
  uint64_t magnitude = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  d.digits = std::to_string(magnitude);
  if (magnitude == 0) {
    d.digits.clear();
    return d;
  }
  d.scale = static_cast<int>(d.digits.size());
  const size_t last = d.digits.find_last_not_of('0');
  d.digits.resize(last + 1);
  return d;
}

void roundToDigits(Decimal& d, int count) {
  if (count >= static_cast<int>(d.digits.size())) return;
  // The cut lies more than one place left of the first digit, so the value is under a tenth of the
  // last kept unit and rounds to zero. A count of 0 can still round up: 0.5 to no decimals becomes
  // 1.
  if (count < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[static_cast<size_t>(count)] >= '5';
  d.digits.resize(static_cast<size_t>(count));
  if (up) {
    int i = count - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') --i;
    if (i < 0) {
      // 999.5 -> 1000: one more integer digit.
      d.digits = "1";
      ++d.scale;
    } else {
      // The nines after this digit turned into zeros and are cut off: "1996" kept to three digits
      // goes from "199" to "2", with the scale unchanged.
      ++d.digits[static_cast<size_t>(i)];
      d.digits.resize(static_cast<size_t>(i) + 1);
    }
  }
  const size_t last = d.digits.find_last_not_of('0');
  if (last == std::string::npos) {
    d.digits.clear();
  } else {
    d.digits.resize(last + 1);
  }
}

std::string fixedText(const Decimal& d, int fractionDigits, bool group) {
  const int n = static_cast<int>(d.digits.size());
  // Positions outside the digits read as '0', which fills both sides. Digits "12" with scale 3
  // give "120"; digits "5" with scale -2 give "0.005".
  const auto digitAt = [&](int i) {
    return i >= 0 && i < n ? d.digits[static_cast<size_t>(i)] : '0';
  };
  std::string integer;
  for (int i = 0; i < d.scale; ++i) integer += digitAt(i);
  if (integer.empty()) integer = "0";
  if (group) {
    // Goes from right to left so that an inserted comma does not shift the positions still to
    // come: 1234567 takes commas at 4, then 1.
    for (int pos = static_cast<int>(integer.size()) - 3; pos > 0; pos -= 3) {
      integer.insert(static_cast<size_t>(pos), 1, ',');
    }
  }
  const int fraction = fractionDigits >= 0 ? fractionDigits : std::max(0, n - d.scale);
  // A negative value rounded away to nothing loses its sign: -0.001 with two decimals gives
  // "0.00".
  std::string out = d.negative && !d.digits.empty() ? "-" : "";
  out += integer;
  if (fraction > 0) {
    out += '.';
    for (int i = 0; i < fraction; ++i) out += digitAt(d.scale + i);
  }
  return out;
}

std::string exponentText(const Decimal& d, int fractionDigits, char e, int minExponentDigits) {
  std::string out = d.negative && !d.digits.empty() ? "-" : "";
  const int n = static_cast<int>(d.digits.size());
  out += n > 0 ? d.digits[0] : '0';
  const int fraction = fractionDigits >= 0 ? fractionDigits : std::max(0, n - 1);
  if (fraction > 0) {
    out += '.';
    for (int i = 1; i <= fraction; ++i) out += i < n ? d.digits[static_cast<size_t>(i)] : '0';
  }
  appendExponent(out, n > 0 ? d.scale - 1 : 0, e, minExponentDigits);
  return out;
}

}  // namespace engine::text::detail
