/*
 * Converts numbers to and from text without using the locale, and offers small ASCII string
 * helpers. Writing goes through the decimal digits of the shortest exact text, then picks fixed or
 * exponent form. Parsing trims the text, takes the sign off, checks the rest strictly and stores
 * the result last, so a failure leaves the caller's variable alone. The integer and real templates
 * each serve two widths.
 */
#include "engine/util/Text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/util/TextDecimal.h"

namespace engine::text {
namespace {

// Decimal exponents of the shortest text outside [kMinFixedExponent, kMaxFixedExponent) are
// written in exponent form.
constexpr int kMinFixedExponent = -4;
constexpr int kMaxFixedExponent = 15;

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Narrows the view without copying, so the result still points into the caller's text.
std::string_view trimView(std::string_view s) {
  while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && isWhite(s.back())) s.remove_suffix(1);
  return s;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

template <class T>
std::string realToText(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // Zero is handled here because its Decimal has no digits, and the digit writers drop the sign of
  // such a value.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const detail::Decimal d = detail::shortestDecimal(value);
  // A Decimal reads 0.ddd times 10^scale, so the exponent of the d.dd form is one less. For 0.0001
  // the scale is -3 and the exponent -4, which stays fixed; 0.00001 becomes "1E-05".
  const int exponent = d.scale - 1;
  if (exponent < kMinFixedExponent || exponent >= kMaxFixedExponent) {
    return detail::exponentText(d, -1, 'E', 2);
  }
  return detail::fixedText(d, -1, false);
}

template <class T>
bool parseInteger(std::string_view text, T& out) {
  using U = std::make_unsigned_t<T>;
  std::string_view s = trimView(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  // The negative side reaches one further: 2147483648 against 2147483647 for 32 bits.
  const U limit = negative ? static_cast<U>(std::numeric_limits<T>::max()) + 1
                           : static_cast<U>(std::numeric_limits<T>::max());
  U magnitude = 0;
  for (char c : s) {
    if (!isDigit(c)) return false;
    const U digit = static_cast<U>(c - '0');
    // Tested before multiplying, so the magnitude cannot wrap. For "2147483648" the last step has
    // 214748364 against (2147483647 - 8) / 10 = 214748363 and fails; with a minus sign the bound
    // is 214748364 and it passes.
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  // Negated while unsigned, since the magnitude of the lowest value does not fit in T.
  out = negative ? static_cast<T>(U{0} - magnitude) : static_cast<T>(magnitude);
  return true;
}

// Checks [digits][.digits][(e|E)[sign]digits] with at least one mantissa digit, and tells on
// which side of 1 the magnitude lies so that a range error can be told apart.
bool realGrammar(std::string_view s, bool& belowOne) {
  size_t i = 0;
  int mantissaDigits = 0;
  int firstNonZero = 0;  // power of ten of the leading non-zero digit, + 1
  bool seenNonZero = false;
  int position = 0;
  for (; i < s.size() && isDigit(s[i]); ++i, ++mantissaDigits, ++position) {
    if (!seenNonZero && s[i] != '0') {
      seenNonZero = true;
      firstNonZero = position;
    }
  }
  const int integerDigits = position;
  if (i < s.size() && s[i] == '.') {
    ++i;
    for (; i < s.size() && isDigit(s[i]); ++i, ++mantissaDigits, ++position) {
      if (!seenNonZero && s[i] != '0') {
        seenNonZero = true;
        firstNonZero = position;
      }
    }
  }
  if (mantissaDigits == 0) return false;
  long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    for (; i < s.size() && isDigit(s[i]); ++i) {
      // Digits past this bound are still consumed but no longer counted, so a very long exponent
      // cannot overflow.
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  if (i != s.size()) return false;
  // The sum is the scale of the value written as 0.ddd times a power of ten; zero or less means
  // below 1. "0.001" has one integer digit and its first non-zero digit at position 3, giving -2;
  // "1e50" gives 51.
  belowOne = exponent + (integerDigits - firstNonZero) <= 0;
  return true;
}

template <class T>
bool parseReal(std::string_view text, T& out) {
  std::string_view s = trimView(text);
  bool negative = false;
  // The sign comes off here because std::from_chars rejects a leading '+'. The grammar check
  // accepts no sign, so "+-1" fails.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  const T sign = negative ? T(-1) : T(1);
  if (equalsIgnoreCase(s, "infinity")) {
    out = sign * std::numeric_limits<T>::infinity();
    return true;
  }
  if (equalsIgnoreCase(s, "nan")) {
    out = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  bool belowOne = false;
  // Runs before std::from_chars, which would also take forms such as "inf" or stop quietly at a
  // stray character.
  if (!realGrammar(s, belowOne)) return false;
  T value{};
  const auto result =
      std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // Overflow and underflow report the same error, so the side of 1 decides: as a float, "1e-50"
  // reads as zero and "1e50" fails.
  if (result.ec == std::errc::result_out_of_range) {
    if (!belowOne) return false;
    value = T(0);
  } else if (result.ec != std::errc() || result.ptr != s.data() + s.size()) {
    return false;
  }
  // Multiplying by the sign also keeps it on zero, so "-0" reads back as negative zero.
  out = sign * value;
  return true;
}

}  // namespace

std::string floatToText(float value) { return realToText(value); }
std::string doubleToText(double value) { return realToText(value); }

bool tryParseInt(std::string_view text, int32_t& out) { return parseInteger(text, out); }
bool tryParseInt64(std::string_view text, int64_t& out) { return parseInteger(text, out); }
bool tryParseFloat(std::string_view text, float& out) { return parseReal(text, out); }
bool tryParseDouble(std::string_view text, double& out) { return parseReal(text, out); }

std::string trim(std::string_view s) { return std::string(trimView(s)); }

std::vector<std::string> split(std::string_view s, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the end so that the last piece is added too: "a," gives "a" and "", and an
  // empty text gives one empty piece.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == separator) {
      parts.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string toLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

std::string toUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upperAscii(c);
  return out;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool endsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
  // An empty pattern would match at the same position for ever, as start would not advance.
  if (from.empty()) return std::string(s);
  std::string out;
  size_t start = 0;
  for (size_t hit = s.find(from); hit != std::string_view::npos; hit = s.find(from, start)) {
    out.append(s.substr(start, hit - start));
    out.append(to);
    // The search resumes after the match in the source, so inserted text is not searched again:
    // replacing "a" by "aa" in "aa" gives "aaaa".
    start = hit + from.size();
  }
  out.append(s.substr(start));
  return out;
}

}  // namespace engine::text
