#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

// Operations shared by Vec2 and Vec3, written once over any vector type with the same members.
namespace engine::vecops {

template <class V>
V normalized(const V& v) {
  const float m = v.magnitude();
  return m > V::kEpsilon ? v / m : V::zero();
}

template <class V>
V moveTowards(V current, V target, float maxDelta) {
  const V toTarget = target - current;
  const float sqrDist = toTarget.sqrMagnitude();
  if (sqrDist == 0.0f || (maxDelta >= 0.0f && sqrDist <= maxDelta * maxDelta)) return target;
  return current + toTarget / std::sqrt(sqrDist) * maxDelta;
}

template <class V>
float angle(V from, V to) {
  // Below this product of lengths the direction of either vector is meaningless.
  constexpr float kEpsilonNormalSqrt = 1e-15f;
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  const float cosine = std::clamp(V::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * mathf::Rad2Deg;
}

template <class V>
V clampMagnitude(V v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

inline float sqrLength(float v) { return v * v; }
template <class V>
float sqrLength(const V& v) {
  return v.sqrMagnitude();
}

// A scalar passes the target when it ends on the other side of it (or on it, coming from above);
// a vector when it moved beyond the target along the way it came.
inline bool overshoots(float current, float target, float output) {
  return (target - current > 0.0f) == (output > target);
}
template <class V>
bool overshoots(const V& current, const V& target, const V& output) {
  return V::dot(target - current, output - target) > 0.0f;
}

// The critically damped spring of Game Programming Gems 4, ch. 1.10, with a speed limit on the
// whole vector and a guard that stops exactly at the target instead of passing it.
template <class V>
V smoothDamp(V current, V target, V& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const V originalTarget = target;
  V change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqrChange = sqrLength(change);
  if (sqrChange > maxChange * maxChange) change = change * (maxChange / std::sqrt(sqrChange));
  target = current - change;
  const V temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  V output = target + (change + temp) * exp;
  if (overshoots(current, originalTarget, output)) {
    output = originalTarget;
    // Resting on the target; a zero frame time must not turn this into 0/0.
    velocity = V{};
  }
  return output;
}

}  // namespace engine::vecops
