/*
 * Checks quaternion rotation, Euler conversion, inversion and interpolation. Results are often
 * compared by rotating a sample vector, because a quaternion and its negation, or two different
 * sets of Euler angles, can describe the same rotation. Angles are compared directly only where
 * the expected set is unambiguous.
 */
#include <gtest/gtest.h>

#include "engine/math/Quat.h"
#include "engine/util/Random.h"

namespace engine {
namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Quat, RotatesVectors) {
  expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up());
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  expectNear(Quat::euler(90, 0, 0) * Vec3::up(), Vec3::forward());
  expectNear(Quat::angleAxis(180, Vec3::up()) * Vec3{1, 2, 3}, Vec3{-1, 2, -3});
  expectNear(Quat::identity() * Vec3{1, 2, 3}, Vec3{1, 2, 3});
  // A zero vector gives no axis to turn about, so the result must act as the identity.
  expectNear(Quat::angleAxis(45, Vec3{}) * Vec3{1, 2, 3}, Vec3{1, 2, 3});
}

TEST(Quat, EulerAppliesZThenXThenY) {
  const Quat q = Quat::euler(30, 60, 45);
  // The rightmost factor acts on the vector first, so this product turns about z, then x, then y.
  const Quat composed = Quat::euler(0, 60, 0) * Quat::euler(30, 0, 0) * Quat::euler(0, 0, 45);
  const Vec3 v{0.3f, -1.2f, 2.0f};
  expectNear(q * v, composed * v);
  // Applying z first differs from applying y first.
  const Quat other = Quat::euler(0, 0, 45) * Quat::euler(30, 0, 0) * Quat::euler(0, 60, 0);
  EXPECT_GT(((q * v) - (other * v)).magnitude(), 0.1f);
}

struct EulerCase {
  Vec3 in, out;
};

TEST(Quat, EulerAnglesRoundTripIntoZeroTo360) {
  // Angles come back in the range from 0 up to but not including 360: -90 reads 270, -10 reads 350
  // and 380 reads 20.
  const EulerCase cases[] = {{{0, 0, 0}, {0, 0, 0}},       {{0, 0, -90}, {0, 0, 270}},
                             {{10, 20, 30}, {10, 20, 30}}, {{-10, 380, 0}, {350, 20, 0}},
                             {{45, 0, 135}, {45, 0, 135}}, {{0, 0, 359.5f}, {0, 0, 359.5f}}};
  for (const auto& c : cases) {
    const Vec3 e = Quat::euler(c.in).eulerAngles();
    expectNear(e, c.out, 2e-3f);
    EXPECT_GE(e.z, 0.0f);
    EXPECT_LT(e.z, 360.0f);
  }
  // Straight up: the angles differ from the input but describe the same rotation.
  const Quat lock = Quat::euler(90, 30, 20);
  // With x at 90 degrees, the y and z turns act about the same line, so only their combination can
  // be recovered. Converting back and rotating a vector checks that combination.
  const Quat back = Quat::euler(lock.eulerAngles());
  expectNear(back * Vec3{1, 2, 3}, lock * Vec3{1, 2, 3}, 1e-3f);
}

TEST(Quat, EulerAnglesDescribeTheSameRotationForAnyInput) {
  Random r(17);
  for (int i = 0; i < 500; ++i) {
    const Quat q =
        Quat::euler(r.range(-720.0f, 720.0f), r.range(-720.0f, 720.0f), r.range(-720.0f, 720.0f));
    const Vec3 e = q.eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
      ASSERT_GE(a, 0.0f);
      ASSERT_LT(a, 360.0f);
    }
    const Vec3 v{0.3f, -0.8f, 0.5f};
    // The angles usually differ from the random input, so the rebuilt rotation is compared through
    // its effect on a vector.
    const Vec3 d = Quat::euler(e) * v - q * v;
    ASSERT_LT(d.magnitude(), 2e-3f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Quat, InverseUndoesAndComposes) {
  const Quat q = Quat::euler(12, 34, 56);
  expectNear(q.inverse() * (q * Vec3{4, 5, 6}), Vec3{4, 5, 6});
  EXPECT_TRUE(q * q.inverse() == Quat::identity());
  EXPECT_NEAR(Quat::angle(Quat::identity(), Quat::angleAxis(70, Vec3::up())), 70, 1e-2f);
  // Exact zero is required, although rounding can put a dot product slightly below 1, where the
  // arc cosine would give a small positive angle.
  EXPECT_EQ(Quat::angle(q, q), 0.0f);
}

TEST(Quat, SlerpEndpointsAndMidpoint) {
  const Quat a = Quat::euler(0, 0, 10);
  const Quat b = Quat::euler(0, 0, 130);
  expectNear(Quat::slerp(a, b, 0).eulerAngles(), Vec3{0, 0, 10}, 1e-3f);
  expectNear(Quat::slerp(a, b, 1).eulerAngles(), Vec3{0, 0, 130}, 1e-3f);
  // The arc is 120 degrees, so half of it from 10 gives 70, and a quarter gives 40.
  expectNear(Quat::slerp(a, b, 0.5f).eulerAngles(), Vec3{0, 0, 70}, 1e-3f);
  expectNear(Quat::slerp(a, b, 0.25f).eulerAngles(), Vec3{0, 0, 40}, 1e-3f);
  // Clamped versus unclamped.
  expectNear(Quat::slerp(a, b, 1.5f).eulerAngles(), Vec3{0, 0, 130}, 1e-3f);
  // Unclamped, 1.5 runs past the end to 10 + 180 = 190.
  expectNear(Quat::slerpUnclamped(a, b, 1.5f).eulerAngles(), Vec3{0, 0, 190}, 1e-2f);
  // The short way round: 350 -> 10 passes 0, not 180.
  expectNear(Quat::slerp(Quat::euler(0, 0, 350), Quat::euler(0, 0, 10), 0.5f) * Vec3::right(),
             Vec3::right());
  // Nearly equal rotations.
  const Quat c = Quat::euler(0, 0, 10.01f);
  // For a difference of 0.01 degrees the sine that slerp divides by is almost zero, so this case
  // needs separate care.
  EXPECT_NEAR(Quat::slerp(a, c, 0.5f).eulerAngles().z, 10.005f, 1e-3f);
  // At the midpoint, normalised linear interpolation agrees with slerp by symmetry; at other
  // factors the two generally differ.
  EXPECT_NEAR(Quat::lerp(a, b, 0.5f).eulerAngles().z, 70, 1e-2f);
}

TEST(Quat, NormalizedAndEquality) {
  const Quat n = Quat(0, 0, 2, 2).normalized();
  EXPECT_NEAR(Quat::dot(n, n), 1, 1e-6f);
  // A zero quaternion has no direction to scale; w = 1 is expected, as in the identity.
  const Quat degenerate = Quat(0, 0, 0, 0).normalized();
  EXPECT_EQ(degenerate.w, 1);
  EXPECT_TRUE(Quat::euler(0, 0, 45) == Quat::angleAxis(45, Vec3::forward()));
  EXPECT_TRUE(Quat::euler(0, 0, 45) != Quat::euler(0, 0, 46));
}

}  // namespace
}  // namespace engine
