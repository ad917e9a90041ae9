#pragma once

#include <cstdint>
#include <string>

// Decimal digit strings behind the text functions; not part of the public interface.
namespace engine::text::detail {

// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^scale; no leading or trailing zero digits,
// zero has no digits.
struct Decimal {
  bool negative = false;
  std::string digits;
  int scale = 0;
};

Decimal shortestDecimal(float value);
Decimal shortestDecimal(double value);
Decimal integerDecimal(int64_t value);

// Keeps the first `count` significant digits, rounding halves away from zero.
void roundToDigits(Decimal& d, int count);
// Digits with the point placed: at least one integer digit, exactly `fractionDigits` after the
// point (or all of them when negative), a ',' between groups of three when `group`.
std::string fixedText(const Decimal& d, int fractionDigits, bool group);
// "d.ddd" followed by `e`, the exponent's sign and at least `minExponentDigits` digits;
// `fractionDigits` < 0 writes as many as there are.
std::string exponentText(const Decimal& d, int fractionDigits, char e, int minExponentDigits);

}  // namespace engine::text::detail
