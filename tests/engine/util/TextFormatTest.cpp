/*
 * Checks text::format, which fills numbered items such as {0:D2} from a list of arguments. The two
 * tables call it with an explicit argument list, one for items that work and one for items that
 * don't; the last test goes through the variadic form, which takes plain values. The format string
 * is printed on failure to identify the row.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Vec2.h"
#include "engine/util/Text.h"

namespace engine {
namespace {

struct FormatCase {
  const char* fmt;
  std::vector<text::FormatArg> args;
  const char* expected;
};

TEST(TextFormat, CompositeItems) {
  // Halves round away from zero: 2.25 gives 2.3 and -2.25 gives -2.3. The float 0.45f lies just
  // under 0.45 yet gives 0.5, so rounding starts from its shortest decimal text. A result that
  // rounds to zero loses its minus sign. D2 counts digits without the sign, and alignment pads but
  // never cuts.
  const FormatCase cases[] = {
      {"{0:D2}:{1:D2}", {5, 7}, "05:07"},
      {"{0:D2}:{1:D2}", {30, 0}, "30:00"},
      {"{0:D2}", {-5}, "-05"},
      {"{0:D2}", {123}, "123"},
      {"{0}/api/sdk/{1}/session",
       {"http://127.0.0.1:8080", 1},
       "http://127.0.0.1:8080/api/sdk/1/session"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{0:F1}", {2.25}, "2.3"},
      {"{0:F1}", {-2.25}, "-2.3"},
      {"{0:F2}", {0.125f}, "0.13"},
      {"{0:F1}", {0.45f}, "0.5"},
      {"{0:F0}", {2.5}, "3"},
      {"{0:F1}", {-0.04}, "0.0"},
      {"{0:F}", {3}, "3.00"},
      {"{0:F3}", {1e20}, "100000000000000000000.000"},
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0:N0}", {-1234.5}, "-1,235"},
      {"{0:N2}", {999.999}, "1,000.00"},
      {"{0:N}", {12}, "12.00"},
      {"{0:X}", {255}, "FF"},
      {"{0:x4}", {255}, "00ff"},
      {"{0:E2}", {1234.5}, "1.23E+003"},
      {"{0:e}", {0.0}, "0.000000e+000"},
      {"{0:P1}", {0.256}, "25.6 %"},
      {"{0:G3}", {12345}, "1.23E+04"},
      {"{0:G}", {0.1f}, "0.1"},
      {"{0:R}", {0.1}, "0.1"},
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {0.1}, "0.1"},
      {"{0}", {1e20f}, "1E+20"},
      {"{0}", {std::numeric_limits<double>::infinity()}, "Infinity"},
      {"{0:F2}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
      {"{0}", {true}, "True"},
      {"{0}", {'x'}, "x"},
      {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
      {"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
      {"{0:D3}", {"text"}, "text"},
      {"[{0,5}]", {42}, "[   42]"},
      {"[{0,-5}]", {42}, "[42   ]"},
      {"[{0,6:F1}]", {3.14159}, "[   3.1]"},
      {"[{0,2}]", {"long"}, "[long]"},
      {"{{{0}}}", {7}, "{7}"},
      {"}}{{", {}, "}{"},
      {"no items", {}, "no items"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::format(c.fmt, c.args), c.expected) << c.fmt;
  }
}

TEST(TextFormat, MalformedItemsAreCopiedAsWritten) {
  // An item fails if its index has no argument, its format is unknown or D meets a non-integer.
  // Only the bad part is copied: in "{ {0}" the stray brace stays and the item after it is still
  // filled.
  const FormatCase cases[] = {
      {"{1}", {5}, "{1}"},           {"a {0", {5}, "a {0"},
      {"a } b", {5}, "a } b"},       {"{x}", {5}, "{x}"},
      {"{0:D2}", {2.5}, "{0:D2}"},   {"{0:Q}", {5}, "{0:Q}"},
      {"{0:0.00}", {5}, "{0:0.00}"}, {"{0,}", {5}, "{0,}"},
      {"{ {0}", {5}, "{ 5"},         {"{}", {5}, "{}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::format(c.fmt, c.args), c.expected) << c.fmt;
  }
}

TEST(TextFormat, VariadicHelperTakesValuesAndPrintableTypes) {
  EXPECT_EQ(text::format("Time {0}, Distance {1}, Direction {2}", 1.5f, Vec2{3, -4}, Vec2::up()),
            "Time 1.5, Distance (3.00, -4.00), Direction (0.00, 1.00)");
  EXPECT_EQ(text::format("{0} {1} {2}", std::string("s"), std::string_view("v"), 7u), "s v 7");
  EXPECT_EQ(text::format("plain"), "plain");
  // An int64 must come out in full, not in the exponent form a double of this size gets.
  const int64_t big = 638729424000000000;
  EXPECT_EQ(text::format("{0}", big), "638729424000000000");
}

}  // namespace
}  // namespace engine
