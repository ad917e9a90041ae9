#include <gtest/gtest.h>

#include <cmath>

#include "sdk/screens/LudexEasing.h"

namespace ludex {
namespace {

struct EasingCase {
  TransitionEasing easing;
  float t;  // of a change from 0 to 1 over 1
  float expected;
};

// Values worked out by hand from the curves; the back curves use 2.7/1.7 and 3.5925/2.5925.
const EasingCase kCases[] = {
    {TransitionEasing::Linear, 0.5f, 0.5f},
    {TransitionEasing::InQuad, 0.5f, 0.25f},
    {TransitionEasing::OutQuad, 0.5f, 0.75f},
    {TransitionEasing::InOutQuad, 0.25f, 0.125f},
    {TransitionEasing::InOutQuad, 0.5f, 0.5f},
    {TransitionEasing::InOutQuad, 0.75f, 0.875f},
    {TransitionEasing::OutBack, 0.5f, 1.0875f},
    {TransitionEasing::InBack, 0.5f, -0.0875f},
    {TransitionEasing::InOutBack, 0.25f, -0.0995313f},
    {TransitionEasing::InOutBack, 0.75f, 1.0995313f},
    {TransitionEasing::InSine, 0.5f, 0.2928932f},
    {TransitionEasing::OutSine, 0.5f, 0.7071068f},
    {TransitionEasing::InOutSine, 0.5f, 0.5f},
    {TransitionEasing::InOutSine, 0.25f, 0.1464466f},
};

TEST(EasingTest, MidpointsMatchTheCurves) {
  for (const EasingCase& c : kCases) {
    const float value = LudexEasing::GetFunc(c.easing)(c.t, 1, 0, 1);
    EXPECT_NEAR(value, c.expected, 1e-5f)
        << engine::EnumNames<TransitionEasing>::names()[static_cast<int>(c.easing)] << " at "
        << c.t;
  }
}

TEST(EasingTest, EveryCurveStartsAtStartAndEndsAtTarget) {
  for (int e = 0; e <= 9; ++e) {
    const auto f = LudexEasing::GetFunc(static_cast<TransitionEasing>(e));
    EXPECT_NEAR(f(0, 2, 10, -4), 10, 1e-5f) << e;
    EXPECT_NEAR(f(2, 2, 10, -4), 6, 1e-5f) << e;
  }
}

// The sampled extremes of the back curves: the overshoot past the target and the dip below the
// start.
TEST(EasingTest, BackCurvesOvershootAndDip) {
  float outMax = 0, inMin = 0, inOutMin = 0, inOutMax = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float t = i / 1000.0f;
    outMax = std::max(outMax, LudexEasing::OutBack(t, 1, 0, 1));
    inMin = std::min(inMin, LudexEasing::InBack(t, 1, 0, 1));
    inOutMin = std::min(inOutMin, LudexEasing::InOutBack(t, 1, 0, 1));
    inOutMax = std::max(inOutMax, LudexEasing::InOutBack(t, 1, 0, 1));
  }
  // With 2.7 and 1.7 both reach about 0.0998 past their ends (1.70158 would give 0.1).
  EXPECT_GT(outMax, 1.09f);
  EXPECT_LT(outMax, 1.11f);
  EXPECT_LT(inMin, -0.09f);
  EXPECT_GT(inMin, -0.11f);
  EXPECT_LT(inOutMin, -0.09f);
  EXPECT_GT(inOutMax, 1.09f);
}

TEST(EasingTest, UnknownCurveIsLinear) {
  EXPECT_FLOAT_EQ(LudexEasing::GetFunc(static_cast<TransitionEasing>(42))(0.25f, 1, 0, 8), 2);
}

}  // namespace
}  // namespace ludex
