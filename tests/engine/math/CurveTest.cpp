/*
 * Checks that a curve interpolates linearly between its keys, holds the end values outside them,
 * and uses a fallback without keys.
 */
#include <gtest/gtest.h>

#include "engine/math/Curve.h"

namespace engine {
namespace {

TEST(CurveTest, KeysInAnyOrderAreJoinedByStraightLinesAndHeldBeyondTheEnds) {
  const Curve curve{{{1, 3}, {0, 1}, {2, 0}}};
  struct Case {
    float time, value;
  };
  // Halfway from 3 down to 0, time 1.5 reads 1.5.
  const Case cases[] = {{-1, 1}, {0, 1}, {0.5f, 2}, {1, 3}, {1.5f, 1.5f}, {2, 0}, {9, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;
}

TEST(CurveTest, ACurveWithoutKeysReadsItsFallback) {
  Curve curve;
  curve.fallback = 0.25f;
  EXPECT_FLOAT_EQ(curve.Evaluate(3), 0.25f);
  const Curve single{{{5, 2}}};
  EXPECT_FLOAT_EQ(single.Evaluate(0), 2);
  EXPECT_FLOAT_EQ(single.Evaluate(9), 2);
}

}  // namespace
}  // namespace engine
