/*
 * Maps elapsed time to a value on a curve, with GetFunc turning the stored enum into the matching
 * function. The curves keep no state, run from start at t = 0 to start + delta at t = tMax, and do
 * not clamp t. They divide by tMax, so it must not be zero.
 */
#include "sdk/screens/LudexEasing.h"

#include <cmath>
#include <numbers>

namespace ludex {

EasingFunction LudexEasing::GetFunc(TransitionEasing transitionEasing) {
  switch (transitionEasing) {
    case TransitionEasing::InQuad:
      return InQuad;
    case TransitionEasing::OutQuad:
      return OutQuad;
    case TransitionEasing::InOutQuad:
      return InOutQuad;
    case TransitionEasing::OutBack:
      return OutBack;
    case TransitionEasing::InBack:
      return InBack;
    case TransitionEasing::InOutBack:
      return InOutBack;
    case TransitionEasing::InSine:
      return InSine;
    case TransitionEasing::OutSine:
      return OutSine;
    case TransitionEasing::InOutSine:
      return InOutSine;
    // Linear itself and numbers outside the enum both end here.
    default:
      return Linear;
  }
}

float LudexEasing::Linear(float t, float tMax, float start, float delta) {
  return t * delta / tMax + start;
}

float LudexEasing::InQuad(float t, float tMax, float start, float delta) {
  const double u = t / tMax;
  return static_cast<float>(u * u) * delta + start;
}

float LudexEasing::OutQuad(float t, float tMax, float start, float delta) {
  const float u = t / tMax;
  // Halfway, u is 0.5 and the result is start + 0.75 * delta.
  return start - (u - 2) * (u * delta);
}

float LudexEasing::InOutQuad(float t, float tMax, float start, float delta) {
  const float u = 2 * t / tMax;
  if (u < 1) return static_cast<float>(static_cast<double>(u) * u) * (delta / 2) + start;
  // The second half mirrors the first: at three quarters of tMax, u is 1.5 and the result is start
  // + 0.875 * delta.
  return start + (-delta / 2) * ((u - 1) * (u - 3) - 1);
}

float LudexEasing::OutBack(float t, float tMax, float start, float delta) {
  const float u = t / tMax - 1;
  // Overshoots before settling: halfway, u is -0.5 and the factor is 0.25 * 0.35 + 1 = 1.0875.
  return (u * u * (2.7f * u + 1.7f) + 1) * delta + start;
}

float LudexEasing::InBack(float t, float tMax, float start, float delta) {
  const float u = t / tMax;
  // Dips below start first: halfway the factor is -0.35 * 0.25 = -0.0875.
  return (2.7f * u - 1.7f) * u * u * delta + start;
}

float LudexEasing::InOutBack(float t, float tMax, float start, float delta) {
  const float u = 2 * t / tMax;
  const float h = delta / 2;
  if (u < 1) return h * u * u * (3.5925f * u - 2.5925f) + start;
  const float v = u - 2;
  return h * (v * v * (3.5925f * v + 2.5925f) + 2) + start;
}

float LudexEasing::InSine(float t, float tMax, float start, float delta) {
  const double c = delta;
  return static_cast<float>(c - std::cos(t / tMax * (std::numbers::pi / 2)) * c + start);
}

float LudexEasing::OutSine(float t, float tMax, float start, float delta) {
  return static_cast<float>(std::sin(t / tMax * (std::numbers::pi / 2)) * delta + start);
}

float LudexEasing::InOutSine(float t, float tMax, float start, float delta) {
  return static_cast<float>((std::cos(std::numbers::pi * t / tMax) - 1) * (-delta / 2.0) + start);
}

}  // namespace ludex
