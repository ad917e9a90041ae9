/*
 * Checks the two parts of the counter rule without a server: StateCorrection, which finds a delta
 * whose keyed hash also spells it in letter case, and StateWindow, which accepts a counter once if
 * it is not too far behind the highest.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ServiceHarness.h"
#include "apps/ludex-service/StateCorrection.h"
#include "apps/ludex-service/StateWindow.h"

namespace ludex_service::testing {
namespace {

TEST(StateCorrectionTest, EveryCorrectionDecodesToADeltaNotAboveTheWantedOne) {
  const std::string key = "appdevice0123secret42";
  for (int64_t wanted :
       {int64_t{0}, int64_t{-1}, int64_t{1}, int64_t{-7}, int64_t{7}, int64_t{-64}, int64_t{-1000},
        int64_t{123456}, int64_t{-2147483648LL}, int64_t{-5'000'000'000LL}}) {
    const auto correction = StateCorrection::make(wanted, key);
    ASSERT_TRUE(correction) << wanted;
    EXPECT_LE(correction->delta, wanted);
    // For a wanted 7 the delta may be anything from 7 down to -99992.
    EXPECT_GT(correction->delta, wanted - 100000) << "searched much further than needed";
    EXPECT_EQ(decodeCorrection(correction->hash, key), correction->delta) << wanted;
    EXPECT_EQ(decodeCorrection(correction->hash, key + "x"), std::nullopt);
  }
}

// The width is the shortest two's complement form: 3 is 011 and -4 is 100, so both take three
// bits.
TEST(StateCorrectionTest, SignedWidthCountsTheSignBit) {
  const std::vector<std::pair<int64_t, int>> cases = {
      {0, 1},
      {-1, 1},
      {1, 2},
      {-2, 2},
      {3, 3},
      {-4, 3},
      {127, 8},
      {-128, 8},
      {std::numeric_limits<int64_t>::max(), 64},
      {std::numeric_limits<int64_t>::min(), 64},
  };
  for (const auto& [value, width] : cases) EXPECT_EQ(StateCorrection::signedWidth(value), width);
}

TEST(StateWindowTest, AcceptsEachCounterOnceWithinTheWindow) {
  StateWindow window(10, 0);  // 10 itself was accepted
  struct Step {
    int64_t state;
    bool accepted;
  };
  // The steps share one window, so their order matters. It reaches 64 back: with 20 the highest,
  // -44 is 64 behind and accepted, -45 is 65 behind and refused. After 85 the edge is 21, after
  // 1000 it is 936.
  const std::vector<Step> steps = {
      {10, false}, {11, true},  {11, false}, {9, true},    {9, false},  {20, true},
      {15, true},  {15, false}, {10, false}, {-45, false}, {-44, true}, {85, true},
      {21, true},  {20, false}, {84, true},  {1000, true}, {936, true}, {935, false},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(window.accept(step.state), step.accepted) << step.state;
  }
  EXPECT_EQ(window.high(), 1000);
}

// The distance from the lowest to the highest int64_t does not fit in an int64_t, and the 64-back
// edge must still hold after such a jump.
TEST(StateWindowTest, HugeJumpsDoNotOverflow) {
  StateWindow window(std::numeric_limits<int64_t>::min(), 0);
  EXPECT_TRUE(window.accept(std::numeric_limits<int64_t>::max()));
  EXPECT_FALSE(window.accept(std::numeric_limits<int64_t>::min()));
  EXPECT_TRUE(window.accept(std::numeric_limits<int64_t>::max() - 64));
  EXPECT_FALSE(window.accept(std::numeric_limits<int64_t>::max() - 65));
}

}  // namespace
}  // namespace ludex_service::testing
