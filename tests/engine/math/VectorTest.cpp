/*
 * Checks two- and three-component vectors: normalising, arithmetic, approximate equality, angles,
 * stepping, conversions and text. Exact comparisons are used where the result must be an exact
 * value, such as a zero vector or a reached target, and tolerances where square roots or
 * trigonometry are involved.
 */
#include <gtest/gtest.h>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {
namespace {

struct NormaliseCase {
  Vec2 in;
  bool zero;
};

TEST(Vec2, NormalisesToZeroAtOrBelowTheThreshold) {
  // The length decides, not the single components: (-8e-6, 8e-6) is about 1.13e-5 long and
  // normalises, while (-7e-6, 7e-6) is about 0.99e-5 and becomes zero. For 1e18 the squares sum to
  // 2e36, still within float range.
  const NormaliseCase cases[] = {
      {{3, 4}, false},          {{1e-5f, 0}, true},      {{0, 1.2e-5f}, false},   {{0, 0}, true},
      {{-8e-6f, 8e-6f}, false}, {{-7e-6f, 7e-6f}, true}, {{1e18f, -1e18f}, false}};
  for (const auto& c : cases) {
    const Vec2 n = c.in.normalized();
    if (c.zero) {
      EXPECT_EQ(n.x, 0.0f);
      EXPECT_EQ(n.y, 0.0f);
    } else {
      EXPECT_NEAR(n.magnitude(), 1.0f, 1e-6f) << c.in.x << "," << c.in.y;
    }
    // The in-place form must agree exactly with the one that returns a copy.
    Vec2 m = c.in;
    m.normalize();
    EXPECT_EQ(m.x, n.x);
    EXPECT_EQ(m.y, n.y);
  }
}

TEST(Vec3, NormalisesToZeroAtOrBelowTheThreshold) {
  EXPECT_EQ(Vec3(1e-5f, 0, 0).normalized().sqrMagnitude(), 0.0f);
  EXPECT_NEAR(Vec3(0, 0, 2e-5f).normalized().z, 1.0f, 1e-6f);
  EXPECT_NEAR(Vec3(2, 3, 6).normalized().x, 2.0f / 7.0f, 1e-6f);
}

TEST(Vec2, ArithmeticAndApproximateEquality) {
  const Vec2 a{1, 2};
  const Vec2 b{3, -4};
  const Vec2 sum = a + b;
  EXPECT_EQ(sum.x, 4);
  EXPECT_EQ(sum.y, -2);
  EXPECT_EQ((a - b).x, -2);
  EXPECT_EQ((a * 2).y, 4);
  EXPECT_EQ((2 * a).x, 2);
  EXPECT_EQ((b / 2).y, -2);
  EXPECT_EQ((-a).x, -1);
  // Equality tolerates a small distance: 5e-6 apart counts as equal, 2e-5 does not.
  EXPECT_TRUE(a == Vec2(1 + 5e-6f, 2));
  EXPECT_TRUE(a != Vec2(1 + 2e-5f, 2));
  EXPECT_FLOAT_EQ(Vec2::dot(a, b), -5);
  EXPECT_FLOAT_EQ(Vec2::distance(Vec2{}, Vec2{3, 4}), 5);
  // A quarter turn anticlockwise maps (x, y) to (-y, x).
  EXPECT_EQ(a.perpendicular().x, -2);
  EXPECT_EQ(a.perpendicular().y, 1);
}

TEST(Vec2, LerpAndMoveTowards) {
  const Vec2 a{0, 0};
  const Vec2 b{10, 20};
  EXPECT_EQ(Vec2::lerp(a, b, 2).x, 10);
  EXPECT_EQ(Vec2::lerp(a, b, -1).y, 0);
  EXPECT_EQ(Vec2::lerpUnclamped(a, b, 2).y, 40);
  // The target is 5 away, so a step of 2 covers two fifths of (3, 4).
  const Vec2 step = Vec2::moveTowards(a, Vec2{3, 4}, 2);
  EXPECT_NEAR(step.x, 1.2f, 1e-6f);
  EXPECT_NEAR(step.y, 1.6f, 1e-6f);
  const Vec2 arrived = Vec2::moveTowards(Vec2{2.9f, 3.9f}, Vec2{3, 4}, 2);
  EXPECT_EQ(arrived.x, 3.0f);  // exactly the target, not near it
  EXPECT_EQ(arrived.y, 4.0f);
}

// The math function tests define a different AngleCase; the unnamed namespaces keep the two types
// apart when the files are linked together.
struct AngleCase {
  Vec2 from, to;
  float unsignedDeg, signedDeg;
};

TEST(Vec2, AnglesInDegrees) {
  // Anticlockwise is positive, opposite directions give +180, and a zero vector gives 0 instead of
  // NaN.
  const AngleCase cases[] = {{{1, 0}, {0, 1}, 90, 90},    {{1, 0}, {0, -1}, 90, -90},
                             {{1, 0}, {-1, 0}, 180, 180}, {{1, 1}, {1, 1}, 0, 0},
                             {{0, 0}, {1, 0}, 0, 0},      {{2, 0}, {1, 1}, 45, 45}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Vec2::angle(c.from, c.to), c.unsignedDeg, 1e-3f);
    EXPECT_NEAR(Vec2::signedAngle(c.from, c.to), c.signedDeg, 1e-3f);
  }
}

TEST(Vec3, CrossAnglesAndConversions) {
  const Vec3 c = Vec3::cross(Vec3::right(), Vec3::up());
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.z, 1);
  EXPECT_EQ(Vec3::forward().z, 1);
  EXPECT_EQ(Vec3::back().z, -1);
  EXPECT_NEAR(Vec3::angle(Vec3::up(), Vec3::forward()), 90, 1e-4f);
  EXPECT_NEAR(Vec3::signedAngle(Vec3::right(), Vec3::up(), Vec3::forward()), 90, 1e-4f);
  // The last argument is the axis that decides the sign, so reversing it negates the same 90
  // degrees.
  EXPECT_NEAR(Vec3::signedAngle(Vec3::right(), Vec3::up(), Vec3::back()), -90, 1e-4f);

  // A two-component vector converts implicitly with z = 0; the reverse conversion below drops z.
  const Vec3 fromVec2 = Vec2{1.5f, -2};
  EXPECT_EQ(fromVec2.z, 0);
  EXPECT_EQ(fromVec2.x, 1.5f);
  const Vec2 back{Vec3{4, 5, 6}};
  EXPECT_EQ(back.x, 4);
  EXPECT_EQ(back.y, 5);
  EXPECT_EQ(Vec3(4, 5, 6).xy().y, 5);

  const Vec3 stepped = Vec3::moveTowards(Vec3{}, Vec3{0, 0, 10}, 4);
  EXPECT_FLOAT_EQ(stepped.z, 4);
  EXPECT_FLOAT_EQ(Vec3::clampMagnitude(Vec3{0, 30, 40}, 5).magnitude(), 5);
  EXPECT_FLOAT_EQ(Vec3::reflect(Vec3{1, -1, 0}, Vec3::up()).y, 1);
}

TEST(Vec2, TextForm) {
  EXPECT_EQ(Vec2(1.5f, -2).toString(), "(1.50, -2.00)");
  // 0.125 is exact in binary and so a true tie; the expected 0.13 rounds it away from zero, where
  // round-half-even formatting would give 0.12.
  EXPECT_EQ(Vec3(0.125f, 2, 3).toString(), "(0.13, 2.00, 3.00)");
}

}  // namespace
}  // namespace engine
