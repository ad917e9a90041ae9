/*
 * Checks number-to-text conversion, the parsers that go the other way, and the small string
 * helpers. The float and double tests tie both directions together: the text has to be the
 * shortest that still parses back to the same value. The parser tables also hold the rule that a
 * failed parse returns false and leaves the output variable alone.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/util/Text.h"

namespace engine {
namespace {

struct FloatTextCase {
  float value;
  const char* text;
};

TEST(TextFloat, ShortestTextThatReadsBack) {
  // The rows around the limits fix where the notation changes: 1e14 is written in full and 1e15 as
  // 1E+15, 0.0001 stays plain and 1e-5 becomes 1E-05. The exponent has a sign and at least two
  // digits.
  const FloatTextCase cases[] = {
      {0.1f, "0.1"},
      {2.5f, "2.5"},
      {3.0f, "3"},
      {-0.25f, "-0.25"},
      {1.0f / 3.0f, "0.33333334"},
      {100.0f, "100"},
      {123456.79f, "123456.79"},
      {16777216.0f, "16777216"},
      {1e14f, "100000000000000"},
      {1e15f, "1E+15"},
      {1e20f, "1E+20"},
      {-2.5e20f, "-2.5E+20"},
      {FLT_MAX, "3.4028235E+38"},
      {0.0001f, "0.0001"},
      {1e-5f, "1E-05"},
      {9.9e-6f, "9.9E-06"},
      {FLT_MIN, "1.1754944E-38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {1e-40f, "1E-40"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) {
    const std::string text = text::floatToText(c.value);
    EXPECT_EQ(text, c.text);
    float back = 0;
    ASSERT_TRUE(text::tryParseFloat(text, back)) << text;
    // NaN is not equal even to itself, so it needs its own check.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(back));
    } else {
      EXPECT_EQ(back, c.value) << text;
      // -0.0 == 0.0 is true, so only the sign bit shows whether "-0" kept its sign.
      EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << text;
    }
  }
}

TEST(TextFloat, EveryFloatInASweepRoundTrips) {
  // Bit patterns spread over the whole range, denormals and negatives included.
  for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u) {
    // The loop stops below 0x7f800000, the pattern of infinity, so f is always finite and
    // ASSERT_EQ is meaningful. The step gives about 28,700 patterns, each tried with both signs.
    for (uint32_t sign : {0u, 0x80000000u}) {
      float f;
      const uint32_t b = bits | sign;
      // memcpy reinterprets the bits without breaking the aliasing rules, as a pointer cast would.
      std::memcpy(&f, &b, sizeof f);
      float back = 0;
      ASSERT_TRUE(text::tryParseFloat(text::floatToText(f), back));
      ASSERT_EQ(back, f) << text::floatToText(f);
    }
  }
}

TEST(TextDouble, ShortestTextThatReadsBack) {
  // 0.1f widened to double prints as 0.10000000149011612, so a float has to go through floatToText
  // to get its short form.
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.1, "0.1"},
               {1.0 / 3.0, "0.3333333333333333"},
               {static_cast<double>(0.1f), "0.10000000149011612"},
               {1e15, "1E+15"},
               {123456789012345.0, "123456789012345"},
               {DBL_MAX, "1.7976931348623157E+308"},
               {5e-324, "5E-324"},
               {-1e-7, "-1E-07"}};
  for (const auto& c : cases) {
    EXPECT_EQ(text::doubleToText(c.value), c.text);
    double back = 0;
    ASSERT_TRUE(text::tryParseDouble(c.text, back));
    EXPECT_EQ(back, c.value);
  }
}

TEST(TextParse, IntegersAcceptOnlyWholeDecimalNumbers) {
  // Space around the number is allowed, inside it is not. One step past either limit is a failure,
  // not a wrapped or clamped value, and digits outside ASCII are refused.
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"42", true, 42},
               {"  -17 ", true, -17},
               {"+8", true, 8},
               {"\t0012\n", true, 12},
               {"2147483647", true, INT32_MAX},
               {"-2147483648", true, INT32_MIN},
               {"2147483648", false, 0},
               {"-2147483649", false, 0},
               {"99999999999999999999", false, 0},
               {"", false, 0},
               {"   ", false, 0},
               {"-", false, 0},
               {"+-1", false, 0},
               {"1 2", false, 0},
               {"1.0", false, 0},
               {"0x10", false, 0},
               {"1e3", false, 0},
               {"12a", false, 0},
               {"١٢", false, 0}};
  for (const auto& c : cases) {
    // A value no row expects, so a write on failure would show.
    int32_t out = -999;
    EXPECT_EQ(text::tryParseInt(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.value : -999) << c.text;  // untouched on failure
  }
}

TEST(TextParse, Int64Limits) {
  int64_t v = 5;
  EXPECT_TRUE(text::tryParseInt64("9223372036854775807", v));
  EXPECT_EQ(v, INT64_MAX);
  EXPECT_TRUE(text::tryParseInt64("-9223372036854775808", v));
  EXPECT_EQ(v, INT64_MIN);
  EXPECT_FALSE(text::tryParseInt64("9223372036854775808", v));
  EXPECT_FALSE(text::tryParseInt64("-9223372036854775809", v));
  // Still the result of the last successful parse; the two failures above left it alone.
  EXPECT_EQ(v, INT64_MIN);
  EXPECT_TRUE(text::tryParseInt64("638729424000000000", v));
  EXPECT_EQ(v, 638729424000000000);
}

TEST(TextParse, Floats) {
  // Too large and too small are treated differently: 1e40 is refused, while 1e-50 succeeds and
  // gives 0.
  const struct {
    const char* text;
    bool ok;
    float value;
  } cases[] = {{"2.5", true, 2.5f},      {" -0.125 ", true, -0.125f},
               {"+3", true, 3.0f},       {"1e3", true, 1000.0f},
               {"1.5E-2", true, 0.015f}, {".5", true, 0.5f},
               {"5.", true, 5.0f},       {"1e-50", true, 0.0f},
               {"1e40", false, 0},       {"-1e39", false, 0},
               {"", false, 0},           {".", false, 0},
               {"1e", false, 0},         {"1e+", false, 0},
               {"0x1p3", false, 0},      {"1,5", false, 0},
               {"1.2.3", false, 0},      {"--1", false, 0},
               {"e5", false, 0},         {"1 e5", false, 0}};
  for (const auto& c : cases) {
    float out = -999;
    EXPECT_EQ(text::tryParseFloat(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.value : -999.0f) << c.text;
  }
  float f = 0;
  // The words floatToText writes for infinity and NaN must be readable again.
  EXPECT_TRUE(text::tryParseFloat("-Infinity", f));
  EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(text::tryParseFloat("NaN", f));
  EXPECT_TRUE(std::isnan(f));
  EXPECT_TRUE(text::tryParseFloat("-1e-50", f));
  // A negative number too small for a float becomes -0, not 0.
  EXPECT_TRUE(std::signbit(f));
}

TEST(TextUtilities, TrimSplitCaseAffixesReplace) {
  EXPECT_EQ(text::trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(text::trim("   "), "");
  // Empty parts are kept, so the result has one part more than there are separators: three commas
  // give four parts, and an empty string gives one empty part.
  EXPECT_EQ(text::split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(text::split("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(text::split("abc", ','), (std::vector<std::string>{"abc"}));
  // Only ASCII letters change case; the bytes of a UTF-8 letter such as Ä pass through untouched.
  EXPECT_EQ(text::toLower("MiXeD 9 Ä"), "mixed 9 Ä");
  EXPECT_EQ(text::toUpper("MiXeD 9 ä"), "MIXED 9 ä");
  EXPECT_TRUE(text::startsWith("Prefabs/Crop", "Prefabs/"));
  EXPECT_FALSE(text::startsWith("Pre", "Prefabs/"));
  EXPECT_TRUE(text::endsWith("network.lx", ".lx"));
  EXPECT_FALSE(text::endsWith("lx", ".lx"));
  EXPECT_EQ(text::replaceAll("a.b.c", ".", "::"), "a::b::c");
  // Matches are taken from the left without overlap: the first two letters become "b" and the last
  // "a" remains.
  EXPECT_EQ(text::replaceAll("aaa", "aa", "b"), "ba");
  // An empty pattern changes nothing.
  EXPECT_EQ(text::replaceAll("abc", "", "x"), "abc");
  // Inserted text is not searched again, or replacing "x" with "xx" would never end.
  EXPECT_EQ(text::replaceAll("xx", "x", "xx"), "xxxx");
}

}  // namespace
}  // namespace engine
