/*
 * Checks the scalar math helpers: rounding, clamping, interpolation, angles, repetition and damped
 * motion. Most tests run small tables of inputs with results worked out by hand. The damping tests
 * instead step a simulation, feeding each returned position and the velocity updated by reference
 * into the next call, and check properties that must hold at each step or at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {
namespace {

struct RoundCase {
  float in;
  int expected;
};

TEST(MathfRound, HalvesGoToTheEvenNeighbour) {
  // Exact halves pick the even neighbour, so 2.5 gives 2 but 3.5 gives 4, and the negative side
  // mirrors this. 2.4999998f lies just below a half and must go down without being treated as one.
  const RoundCase cases[] = {{0.5f, 0},       {1.5f, 2},   {2.5f, 2},     {3.5f, 4},
                             {-0.5f, 0},      {-1.5f, -2}, {-2.5f, -2},   {-12.5f, -12},
                             {13.5f, 14},     {0.49f, 0},  {0.51f, 1},    {-0.51f, -1},
                             {2.4999998f, 2}, {37.5f, 38}, {-37.5f, -38}, {7.0f, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(mathf::roundToInt(c.in), c.expected) << c.in;
    EXPECT_EQ(mathf::round(c.in), static_cast<float>(c.expected)) << c.in;
  }
}

TEST(MathfRound, SortingOrderFromHeights) {
  // -100 * y taken to the nearest integer, halves to even.
  EXPECT_EQ(mathf::roundToInt(-100.0f * 0.375f), -38);
  // The product is -12.5, whose even neighbour is -12; the -37.5 above goes to -38 by the same
  // rule.
  EXPECT_EQ(mathf::roundToInt(-100.0f * 0.125f), -12);
}

// Converting an out-of-range float or NaN to int is undefined in C++, so the helpers must settle
// these cases before the cast. The int versions give the nearest limit, or 0 for NaN, while the
// float version of round passes NaN through.
TEST(MathfRound, OutOfRangeSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(mathf::roundToInt(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(mathf::roundToInt(-1e20f), std::numeric_limits<int>::min());
  EXPECT_EQ(mathf::floorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(mathf::ceilToInt(mathf::Infinity), std::numeric_limits<int>::max());
  EXPECT_TRUE(std::isnan(mathf::round(std::numeric_limits<float>::quiet_NaN())));
}

TEST(MathfRound, FloorAndCeil) {
  EXPECT_EQ(mathf::floorToInt(-0.5f), -1);
  EXPECT_EQ(mathf::floorToInt(1.999f), 1);
  // Rounding up moves towards positive infinity, so -0.5 gives 0, not -1.
  EXPECT_EQ(mathf::ceilToInt(-0.5f), 0);
  EXPECT_EQ(mathf::ceilToInt(1.001f), 2);
}

TEST(Mathf, ClampAndLerp) {
  EXPECT_EQ(mathf::clamp(5, 0, 3), 3);
  EXPECT_EQ(mathf::clamp(-1, 0, 3), 0);
  EXPECT_FLOAT_EQ(mathf::clamp(0.5f, 0, 1), 0.5f);
  EXPECT_FLOAT_EQ(mathf::clamp(1.5f, 0, 1), 1.0f);
  EXPECT_FLOAT_EQ(mathf::clamp01(-3.0f), 0.0f);
  EXPECT_FLOAT_EQ(mathf::lerp(2, 4, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(mathf::lerp(2, 4, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(mathf::lerpUnclamped(2, 4, 1.5f), 5.0f);
  EXPECT_FLOAT_EQ(mathf::inverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(mathf::inverseLerp(2, 4, 9), 1.0f);
  // Equal ends leave a zero range to divide by; the expected result is 0.
  EXPECT_FLOAT_EQ(mathf::inverseLerp(2, 2, 9), 0.0f);
  // Zero counts as positive, so sign never yields 0 in these cases.
  EXPECT_EQ(mathf::sign(0.0f), 1.0f);
  EXPECT_EQ(mathf::sign(-0.0001f), -1.0f);
}

TEST(Mathf, MoveTowardsStopsAtTarget) {
  EXPECT_FLOAT_EQ(mathf::moveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(mathf::moveTowards(0, -10, 3), -3);
  // Only 1 remains, less than the step of 3, so the result is the target rather than 12.
  EXPECT_FLOAT_EQ(mathf::moveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(mathf::moveTowards(10, 10, 3), 10);
}

struct AngleCase {
  float a, b, delta;
};

TEST(Mathf, AnglesWrapTheShortWay) {
  // The difference b - a is brought into the half-open range above -180 up to 180. From 10 to 350
  // it is 340, which becomes -20; exactly 180 stays positive, while 181 becomes -179.
  const AngleCase cases[] = {{10, 350, -20}, {350, 10, 20},  {0, 180, 180}, {0, 181, -179},
                             {720, 30, 30},  {-90, 90, 180}, {45, 45, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(mathf::deltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;
  }
  // The result is not wrapped: 350 plus half of the short 20-degree way is 360, not 0.
  EXPECT_NEAR(mathf::lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(mathf::moveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  // When the step covers the remaining way, the target comes back as given, 10 and not 370.
  EXPECT_NEAR(mathf::moveTowardsAngle(350, 10, 50), 10.0f, 1e-4f);
}

TEST(Mathf, RepeatAndPingPong) {
  EXPECT_FLOAT_EQ(mathf::repeat(7, 5), 2);
  // Negative input wraps upwards into the range, so -1 with length 5 gives 4.
  EXPECT_FLOAT_EQ(mathf::repeat(-1, 5), 4);
  EXPECT_FLOAT_EQ(mathf::pingPong(3, 2), 1);
  // The cycle is twice the length: 5 is 1 into the second cycle of 4, on the rising side.
  EXPECT_FLOAT_EQ(mathf::pingPong(5, 2), 1);
  EXPECT_FLOAT_EQ(mathf::pingPong(1, 2), 1);
}

TEST(Mathf, ApproximatelyAndSmoothStep) {
  EXPECT_TRUE(mathf::approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(mathf::approximately(1.0f, 1.001f));
  EXPECT_TRUE(mathf::approximately(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(mathf::smoothStep(0, 10, 0.5f), 5.0f);
  // The curve is 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625 of the range of 10.
  EXPECT_FLOAT_EQ(mathf::smoothStep(0, 10, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(mathf::smoothStep(0, 10, 2.0f), 10.0f);
}

struct DampCase {
  float start, target, smoothTime, dt;
};

// Runs the spring for `steps` frames and checks it approaches monotonically and never passes.
TEST(MathfSmoothDamp, ConvergesWithoutOvershoot) {
  // Besides ordinary motion, the rows cover a falling target, a smooth time of zero, and a frame
  // five times as long as the smooth time, where a naive spring step could overshoot.
  const DampCase cases[] = {{0, 10, 0.3f, 1 / 60.0f},
                            {10, -5, 0.1f, 0.02f},
                            {0, 1, 0.0f, 1 / 30.0f},
                            {3, 3.5f, 2.0f, 0.5f},
                            {0, 100, 0.05f, 0.25f}};
  for (const auto& c : cases) {
    float x = c.start;
    float v = 0;
    // Multiplying by the direction lets the same two assertions serve rising and falling motion.
    const float dir = c.target > c.start ? 1.0f : -1.0f;
    for (int i = 0; i < 2000; ++i) {
      const float next = mathf::smoothDamp(x, c.target, v, c.smoothTime, c.dt);
      ASSERT_GE((next - x) * dir, 0.0f) << "moved away at step " << i;
      ASSERT_LE((next - c.target) * dir, 0.0f) << "passed the target at step " << i;
      x = next;
    }
    EXPECT_NEAR(x, c.target, 1e-3f);
  }
}

TEST(MathfSmoothDamp, FollowsTheSpringFormula) {
  // One step from rest: omega = 2 / 0.5 = 4, x = 0.4, and the position is 10 * (1 - k * 1.4)
  // with k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
  float v = 0;
  const float out = mathf::smoothDamp(0, 10, v, 0.5f, 0.1f);
  const float k = 1.0f / (1 + 0.4f + 0.48f * 0.16f + 0.235f * 0.064f);
  // k is about 0.6703, so the remaining distance is 14k, about 9.38, and the position about 0.616.
  EXPECT_NEAR(out, 10.0f - 10.0f * 1.4f * k, 1e-4f);
  EXPECT_NEAR(v, 10.0f * 4 * 0.4f * k, 1e-4f);
}

TEST(MathfSmoothDamp, SpeedLimitAndZeroFrameTime) {
  float v = 0;
  float x = 0;
  // Without the limit of 5, a smooth time of 0.1 would carry x far beyond 5 in this second.
  for (int i = 0; i < 10; ++i) x = mathf::smoothDamp(x, 1000, v, 0.1f, 0.1f, 5.0f);
  EXPECT_LE(x, 5.0f + 1e-3f);  // at most 5 units/s over one second
  EXPECT_GT(x, 0.0f);

  // A paused frame leaves a resting spring at rest and finite.
  float rest = 0;
  // Dividing the zero displacement by the zero frame time would give NaN, and a NaN kept in the
  // velocity would spoil the following step.
  EXPECT_EQ(mathf::smoothDamp(2, 2, rest, 0.3f, 0.0f), 2.0f);
  EXPECT_TRUE(std::isfinite(rest));
  EXPECT_EQ(mathf::smoothDamp(2, 2, rest, 0.3f, 0.02f), 2.0f);
}

TEST(MathfSmoothDamp, VectorsReachTheTargetAlongAStraightLine) {
  Vec2 p{0, 0};
  Vec2 v2;
  const Vec2 target{3, 4};
  for (int i = 0; i < 600; ++i) {
    p = mathf::smoothDamp(p, target, v2, 0.2f, 1 / 60.0f);
    // The target is 5 from the origin, so a larger distance means overshoot. The next check holds
    // only on the line through (3, 4), where 4x equals 3y.
    ASSERT_LE(Vec2::distance(p, Vec2{}), 5.0f + 1e-4f);
    ASSERT_NEAR(p.x * 4, p.y * 3, 1e-3f);
  }
  EXPECT_NEAR(p.x, 3, 1e-3f);
  EXPECT_NEAR(p.y, 4, 1e-3f);

  Vec3 q{1, 1, 1};
  Vec3 v3;
  for (int i = 0; i < 600; ++i) q = mathf::smoothDamp(q, Vec3{-1, 2, 5}, v3, 0.3f, 0.02f);
  EXPECT_NEAR(q.x, -1, 1e-3f);
  EXPECT_NEAR(q.y, 2, 1e-3f);
  EXPECT_NEAR(q.z, 5, 1e-3f);

  // The speed limit applies to the whole vector, not to each axis.
  Vec2 fast{0, 0};
  Vec2 vf;
  // Limiting each axis to 5 separately would allow a length of up to about 7.07.
  for (int i = 0; i < 10; ++i) fast = mathf::smoothDamp(fast, Vec2{300, 400}, vf, 0.1f, 0.1f, 5);
  EXPECT_LE(fast.magnitude(), 5.0f + 1e-3f);
}

}  // namespace
}  // namespace engine
