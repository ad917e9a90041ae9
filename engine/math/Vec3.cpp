/*
 * Implements the larger Vec3 operations on top of the vecops templates shared with Vec2, and adds
 * those that need a cross product or a normal.
 */
#include "engine/math/Vec3.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/VectorOps.h"
#include "engine/util/Text.h"

namespace engine {

Vec3 Vec3::normalized() const { return vecops::normalized(*this); }

std::string Vec3::toString() const { return text::format("({0:F2}, {1:F2}, {2:F2})", x, y, z); }

float Vec3::distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }

Vec3 Vec3::lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }

Vec3 Vec3::moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  return vecops::moveTowards(current, target, maxDelta);
}

float Vec3::angle(Vec3 from, Vec3 to) { return vecops::angle(from, to); }

float Vec3::signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  return angle(from, to) * mathf::sign(dot(axis, cross(from, to)));
}

Vec3 Vec3::min(Vec3 a, Vec3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vec3 Vec3::max(Vec3 a, Vec3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vec3 Vec3::clampMagnitude(Vec3 v, float maxLength) { return vecops::clampMagnitude(v, maxLength); }

// Dividing by the squared length lets onNormal have any length but (nearly) zero: (3, 4, 0) onto
// (2, 0, 0) is 6 / 4 of it, (3, 0, 0).
Vec3 Vec3::project(Vec3 v, Vec3 onNormal) {
  const float sqr = onNormal.sqrMagnitude();
  if (sqr < mathf::Epsilon) return zero();
  return onNormal * (dot(v, onNormal) / sqr);
}

// normal must have unit length, as nothing here divides by it: (1, -1, 0) off (0, 1, 0) gives a
// dot of -1 and so (1, 1, 0).
Vec3 Vec3::reflect(Vec3 direction, Vec3 normal) {
  return direction - 2.0f * dot(normal, direction) * normal;
}

}  // namespace engine
