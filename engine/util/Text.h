#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// Culture-independent text functions: number text that reads back exactly, strict parsing and
// composite formatting ("{0:D2}:{1:D2}").
namespace engine::text {

// The shortest text that reads back to the same float: "2.5", "3", "0.1", "-0.25", "1E+20".
// Exponent form ("E+XX"/"E-XX", at least two digits) below 1e-5 and from 1e15 in magnitude.
// Non-finite values give "NaN", "Infinity", "-Infinity".
std::string floatToText(float value);
// The same rule for double (at most 17 significant digits).
std::string doubleToText(double value);

// Optional surrounding whitespace, an optional sign and decimal digits only. On any failure
// (empty, stray characters, overflow) returns false and leaves `out` untouched.
bool tryParseInt(std::string_view text, int32_t& out);
bool tryParseInt64(std::string_view text, int64_t& out);
// Decimal point '.', optional exponent, optional surrounding whitespace, "Infinity" and "NaN".
// A finite text beyond the type's range fails; one too small to represent reads as zero.
bool tryParseFloat(std::string_view text, float& out);
bool tryParseDouble(std::string_view text, double& out);

template <class T>
concept HasToString = requires(const T& v) {
  { v.toString() } -> std::convertible_to<std::string>;
};

// One argument of format(): a whole number, a real number or a text. A real number that came
// from a float remembers it, so that "{0}" writes it as the float's shortest text.
class FormatArg {
 public:
  using Value = std::variant<int64_t, double, std::string>;

  template <std::integral T>
  FormatArg(T v) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_same_v<T, bool>) {
      value_ = std::string(v ? "True" : "False");
    } else if constexpr (std::is_same_v<T, char>) {
      value_ = std::string(1, v);
    } else if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
      if (v <= static_cast<T>(INT64_MAX)) {
        value_ = static_cast<int64_t>(v);
      } else {
        value_ = std::to_string(v);
      }
    } else {
      value_ = static_cast<int64_t>(v);
    }
  }
  FormatArg(float v) : value_(static_cast<double>(v)), single_(true) {}  // NOLINT
  FormatArg(double v) : value_(v) {}                                     // NOLINT
  FormatArg(std::string v) : value_(std::move(v)) {}                     // NOLINT
  FormatArg(std::string_view v) : value_(std::string(v)) {}              // NOLINT
  FormatArg(const char* v) : value_(std::string(v ? v : "")) {}          // NOLINT
  template <HasToString T>
  FormatArg(const T& v) : value_(std::string(v.toString())) {}  // NOLINT

  const Value& value() const { return value_; }
  bool fromFloat() const { return single_; }

 private:
  Value value_;
  bool single_ = false;
};

// Composite formatting: "{index[,alignment][:format]}" with "{{" and "}}" for braces. Whole
// numbers take D, X, N, F, E, P, G; real numbers N, F, E, P, G, R (rounding halves away from
// zero on the shortest text of the value); texts ignore the format. An item that is malformed or
// names a missing argument is copied to the output as written.
std::string format(std::string_view fmt, const std::vector<FormatArg>& args);

template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
  return format(fmt, std::vector<FormatArg>{FormatArg(args)...});
}

// ASCII whitespace (space, \t, \n, \v, \f, \r) off both ends.
std::string trim(std::string_view s);
// Every piece between separators, empty ones included: split("a,,b", ',') -> {"a", "", "b"}.
std::vector<std::string> split(std::string_view s, char separator);
std::string toLower(std::string_view s);
std::string toUpper(std::string_view s);
bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
// Every occurrence of `from`, left to right without overlaps; an empty `from` changes nothing.
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);

}  // namespace engine::text
