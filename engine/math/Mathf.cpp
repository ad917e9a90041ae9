/*
 * Supplies the scalar helpers too long for the header. The angle functions work in degrees and
 * build on repeat() through deltaAngle(), and the smoothDamp overloads all forward to
 * vecops::smoothDamp.
 */
#include "engine/math/Mathf.h"

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/VectorOps.h"

namespace engine::mathf {

float moveTowards(float current, float target, float maxDelta) {
  // Returning the target itself avoids overshoot and ends the movement exactly on it.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + sign(target - current) * maxDelta;
}

float repeat(float t, float length) {
  // Floor, unlike truncation, also wraps negative input upwards: repeat(-30, 360) is 330.
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length) {
  // One full swing takes twice the length: pingPong(5, 3) gives 1, already on the way back.
  t = repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}

float deltaAngle(float current, float target) {
  // From 350 to 10 the difference of -340 wraps to 20, the short way round.
  float delta = repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = deltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The result is not wrapped: from 350 towards 10 by 15 gives 365.
  return moveTowards(current, current + delta, maxDelta);
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

bool approximately(float a, float b) {
  // The Epsilon term keeps the tolerance above zero, so that 0 matches 0.
  return std::abs(b - a) < std::max(0.000001f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
}

float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  return vecops::smoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec2 smoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  return vecops::smoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  return vecops::smoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace engine::mathf
