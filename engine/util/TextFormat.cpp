/*
 * Expands brace items in a format text into their arguments and copies everything else through.
 * Each item is split into index, alignment and specifier; the argument is turned into text by its
 * kind, then padded. Numbers other than plain, hexadecimal or shortest forms pass through decimal
 * digits, so whole and real numbers share their rounding. An empty optional from any step travels
 * back up to the main loop, which then copies the item as written.
 */
#include <cmath>
#include <optional>
#include <variant>

#include "engine/util/Text.h"
#include "engine/util/TextDecimal.h"

// Composite formatting as the common engines' string formatting does it, culture-invariant.
namespace engine::text {
namespace {

using detail::Decimal;

constexpr int kMaxAlignment = 9999;

struct NumberFormat {
  char kind = 'G';  // upper-cased specifier letter
  bool lower = false;
  int precision = -1;  // -1 when not given
};

std::optional<NumberFormat> parseNumberFormat(std::string_view spec) {
  NumberFormat f;
  // No specifier means 'G' without a precision, which gives the plain form of the number.
  if (spec.empty()) return f;
  const char c = spec.front();
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
  f.lower = c >= 'a';
  f.kind = f.lower ? static_cast<char>(c - 'a' + 'A') : c;
  spec.remove_prefix(1);
  if (spec.empty()) return f;
  // At most two precision digits, so 99 is the highest; "F100" counts as malformed.
  if (spec.size() > 2) return std::nullopt;
  int p = 0;
  for (char d : spec) {
    if (d < '0' || d > '9') return std::nullopt;
    p = p * 10 + (d - '0');
  }
  f.precision = p;
  return f;
}

std::string hexText(int64_t value, const NumberFormat& f) {
  const char* digits = f.lower ? "0123456789abcdef" : "0123456789ABCDEF";
  // Negative values show their 64-bit two's complement, whatever the argument's original width: -1
  // gives sixteen F digits.
  uint64_t v = static_cast<uint64_t>(value);
  std::string out;
  do {
    out.insert(out.begin(), digits[v & 15]);
    v >>= 4;
  } while (v != 0);
  if (static_cast<int>(out.size()) < f.precision) {
    out.insert(0, static_cast<size_t>(f.precision) - out.size(), '0');
  }
  return out;
}

std::string zeroPadded(int64_t value, int minDigits) {
  Decimal d = detail::integerDecimal(value);
  // Written without its sign so that the padding counts digits alone: -5 with a minimum of 3 gives
  // "-005".
  std::string digits = detail::fixedText({false, d.digits, d.scale}, 0, false);
  if (static_cast<int>(digits.size()) < minDigits) {
    digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  }
  return (value < 0 ? "-" : "") + digits;
}

std::string fixed(Decimal d, int fraction, bool group) {
  // Digits before the point plus digits after it make the count to keep. For 12.345 with two
  // decimals that is 2 + 2 = 4, so "12345" rounds to "1235" and prints as "12.35".
  detail::roundToDigits(d, d.scale + fraction);
  return detail::fixedText(d, fraction, group);
}

std::string exponent(Decimal d, int fraction, bool lower) {
  // One digit stands before the point, hence the extra one: 1500 with two decimals gives
  // "1.50E+003".
  detail::roundToDigits(d, fraction + 1);
  return detail::exponentText(d, fraction, lower ? 'e' : 'E', 3);
}

// Significant digits; fixed notation while the exponent lies in [-5, precision).
std::string general(Decimal d, int precision, bool lower) {
  detail::roundToDigits(d, precision);
  // Read after rounding, because a carry can raise it. 999.5 to three digits becomes 1000 with
  // exponent 3, which is no longer below the precision, so the text is "1E+03".
  const int exp = d.digits.empty() ? 0 : d.scale - 1;
  if (exp >= -5 && exp < precision) return detail::fixedText(d, -1, false);
  return detail::exponentText(d, -1, lower ? 'e' : 'E', 2);
}

std::string shortest(const FormatArg& arg) {
  const double v = std::get<double>(arg.value());
  // The float is restored first; the shortest double text of 0.1f would be "0.10000000149011612"
  // instead of "0.1".
  return arg.fromFloat() ? floatToText(static_cast<float>(v)) : doubleToText(v);
}

// Formats common to whole and real numbers, from their decimal digits.
std::optional<std::string> decimalText(Decimal d, const NumberFormat& f) {
  const int p = f.precision;
  switch (f.kind) {
    case 'F':
      return fixed(d, p < 0 ? 2 : p, false);
    case 'N':
      return fixed(d, p < 0 ? 2 : p, true);
    case 'E':
      return exponent(d, p < 0 ? 6 : p, f.lower);
    case 'P':
      // Moves the point two places instead of multiplying, which adds no rounding: 0.125 gives
      // "12.50 %". Zero keeps its scale, since a scale of 2 would print "00.00".
      if (!d.digits.empty()) d.scale += 2;
      return fixed(d, p < 0 ? 2 : p, true) + " %";
    case 'G':
      // The precision is above zero here; both callers deal with a missing or zero one themselves.
      return general(d, p, f.lower);
    default:
      return std::nullopt;
  }
}

std::optional<std::string> integerText(int64_t value, const NumberFormat& f) {
  if (f.kind == 'D') return zeroPadded(value, f.precision);
  if (f.kind == 'X') return hexText(value, f);
  // Bypasses the digit limit, so every digit of the whole number is written.
  if (f.kind == 'G' && f.precision <= 0) return zeroPadded(value, 0);
  return decimalText(detail::integerDecimal(value), f);
}

std::optional<std::string> realText(const FormatArg& arg, const NumberFormat& f) {
  const double v = std::get<double>(arg.value());
  if ((f.kind == 'G' && f.precision <= 0) || f.kind == 'R') return shortest(arg);
  // Infinities and NaN have no decimal digits, so the real kinds write the word and ignore the
  // precision; other kinds fail as they do for finite values.
  if (!std::isfinite(v)) {
    const bool realKind = std::string_view("FNEPG").find(f.kind) != std::string_view::npos;
    return realKind ? std::optional(shortest(arg)) : std::nullopt;
  }
  const Decimal d =
      arg.fromFloat() ? detail::shortestDecimal(static_cast<float>(v)) : detail::shortestDecimal(v);
  return decimalText(d, f);
}

std::optional<std::string> argText(const FormatArg& arg, std::string_view spec) {
  // Texts leave before the specifier is parsed, so even a malformed one does no harm to them.
  if (const auto* s = std::get_if<std::string>(&arg.value())) return *s;
  const std::optional<NumberFormat> f = parseNumberFormat(spec);
  if (!f) return std::nullopt;
  if (const auto* i = std::get_if<int64_t>(&arg.value())) return integerText(*i, *f);
  return realText(arg, *f);
}

struct Item {
  size_t index = 0;
  int alignment = 0;
  std::string_view spec;
};

size_t skipSpaces(std::string_view s, size_t i) {
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

// Parses "index[,alignment][:format]" (the text between the braces).
std::optional<Item> parseItem(std::string_view body) {
  Item item;
  size_t i = 0;
  // The index must follow the brace directly; spaces are skipped after it and around the
  // alignment. "0,-8:F2" gives index 0, alignment -8 and specifier "F2".
  if (i == body.size() || body[i] < '0' || body[i] > '9') return std::nullopt;
  for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
    item.index = item.index * 10 + static_cast<size_t>(body[i] - '0');
    // Checked at each digit, so a long run of digits cannot wrap round to a valid index.
    if (item.index > 1000000) return std::nullopt;
  }
  i = skipSpaces(body, i);
  if (i < body.size() && body[i] == ',') {
    i = skipSpaces(body, i + 1);
    const bool left = i < body.size() && body[i] == '-';
    if (left) ++i;
    if (i == body.size() || body[i] < '0' || body[i] > '9') return std::nullopt;
    int width = 0;
    for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
      width = width * 10 + (body[i] - '0');
      if (width > kMaxAlignment) return std::nullopt;
    }
    item.alignment = left ? -width : width;
    i = skipSpaces(body, i);
  }
  if (i < body.size()) {
    if (body[i] != ':') return std::nullopt;
    // Takes the rest as it stands, spaces included.
    item.spec = body.substr(i + 1);
  }
  return item;
}

std::string aligned(std::string s, int alignment) {
  // Width counts bytes of the string. Positive alignment pads on the left, negative on the right,
  // and longer text is kept whole.
  const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
  if (s.size() >= width) return s;
  if (alignment > 0) return std::string(width - s.size(), ' ') + s;
  return s + std::string(width - s.size(), ' ');
}

std::optional<std::string> itemText(std::string_view body, const std::vector<FormatArg>& args) {
  const std::optional<Item> item = parseItem(body);
  if (!item || item->index >= args.size()) return std::nullopt;
  std::optional<std::string> s = argText(args[item->index], item->spec);
  if (!s) return std::nullopt;
  return aligned(std::move(*s), item->alignment);
}

}  // namespace

std::string format(std::string_view fmt, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(fmt.size() + 16);
  size_t i = 0;
  while (i < fmt.size()) {
    const char c = fmt[i];
    // Doubled braces are tested before items, so "{{0}}" comes out as "{0}" without touching the
    // arguments.
    if ((c == '{' || c == '}') && i + 1 < fmt.size() && fmt[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    const size_t close = fmt.find_first_of("{}", i + 1);
    // Another '{' before the closing brace, or no closing brace, makes this one plain text.
    // Scanning goes on right after it, so "{a{0}" still expands the inner item.
    if (close == std::string_view::npos || fmt[close] != '}') {
      out += c;
      ++i;
      continue;
    }
    const std::optional<std::string> s = itemText(fmt.substr(i + 1, close - i - 1), args);
    out += s ? *s : std::string(fmt.substr(i, close - i + 1));
    // Continues behind the item, so braces inside an argument's text are not expanded again.
    i = close + 1;
  }
  return out;
}

}  // namespace engine::text
