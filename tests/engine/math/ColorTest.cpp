/*
 * Checks conversion of colours to and from hex text, and their arithmetic, comparison and
 * interpolation. Parsed colours are mostly compared through toHex, so one table covers both
 * directions.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"

namespace engine {
namespace {

struct HexCase {
  const char* in;
  const char* hex;  // nullptr when rejected
};

TEST(Color, FromHexAcceptsTheUsualForms) {
  // Short forms double each digit, so F0A8 becomes FF00AA88, and forms without alpha get FF. Other
  // lengths, a second hash, a leading space and non-hex digits are rejected.
  const HexCase cases[] = {
      {"#E895B5", "E895B5FF"}, {"E895B5", "E895B5FF"},   {"#e895b5", "E895B5FF"},
      {"#F0A", "FF00AAFF"},    {"F0A8", "FF00AA88"},     {"#11223344", "11223344"},
      {"", nullptr},           {"#", nullptr},           {"#12345", nullptr},
      {"#GG0000", nullptr},    {"#1122334455", nullptr}, {"##123", nullptr},
      {" 123456", nullptr}};
  for (const auto& c : cases) {
    const std::optional<Color> color = Color::fromHex(c.in);
    if (c.hex == nullptr) {
      EXPECT_FALSE(color.has_value()) << c.in;
    } else {
      ASSERT_TRUE(color.has_value()) << c.in;
      EXPECT_EQ(color->toHex(), c.hex);
    }
  }
  // E8 is 232, and each channel is its byte divided by 255.
  const Color pink = *Color::fromHex("#E895B5");
  EXPECT_FLOAT_EQ(pink.r, 232 / 255.0f);
  EXPECT_FLOAT_EQ(pink.a, 1.0f);
}

TEST(Color, ToHexClampsAndRounds) {
  // Out-of-range channels are clamped first; 0.5 * 255 is 127.5, which rounds up to 128, hex 80.
  EXPECT_EQ(Color(2, -1, 0.5f, 1).toHex(), "FF0080FF");
  EXPECT_EQ(Color::clear().toHex(), "00000000");
  EXPECT_EQ(Color::gray().toHex(), "808080FF");
}

TEST(Color, ArithmeticAndLerp) {
  const Color m = Color(0.5f, 1, 0.25f, 1) * Color(0.5f, 0.5f, 1, 0.5f);
  EXPECT_TRUE(m == Color(0.25f, 0.5f, 0.25f, 0.5f));
  EXPECT_TRUE(Color::lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
  // The factor 3 is clamped to 1.
  EXPECT_TRUE(Color::lerp(Color::black(), Color::white(), 3) == Color::white());
  EXPECT_TRUE(Color::red() != Color::green());
  EXPECT_TRUE(Color() == Color::white());
  EXPECT_EQ(Color::yellow().toHex(), "FFEB04FF");
}

}  // namespace
}  // namespace engine
