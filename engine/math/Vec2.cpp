/*
 * Implements the larger Vec2 operations, passing the length-dependent ones to the vecops templates
 * that also serve Vec3, so both types share the same thresholds and edge cases.
 */
#include "engine/math/Vec2.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/math/VectorOps.h"
#include "engine/util/Text.h"

namespace engine {

Vec2::Vec2(const Vec3& v) : x(v.x), y(v.y) {}

Vec2 Vec2::normalized() const { return vecops::normalized(*this); }

std::string Vec2::toString() const { return text::format("({0:F2}, {1:F2})", x, y); }

float Vec2::distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }

Vec2 Vec2::lerp(Vec2 a, Vec2 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }

Vec2 Vec2::moveTowards(Vec2 current, Vec2 target, float maxDelta) {
  return vecops::moveTowards(current, target, maxDelta);
}

float Vec2::angle(Vec2 from, Vec2 to) { return vecops::angle(from, to); }

// The 2D cross product supplies the sign: from (1, 0) to (0, 1) it is 1 * 1 - 0 * 0 = 1, so the 90
// degrees stay positive.
float Vec2::signedAngle(Vec2 from, Vec2 to) {
  return angle(from, to) * mathf::sign(from.x * to.y - from.y * to.x);
}

Vec2 Vec2::min(Vec2 a, Vec2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vec2 Vec2::max(Vec2 a, Vec2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

Vec2 Vec2::clampMagnitude(Vec2 v, float maxLength) { return vecops::clampMagnitude(v, maxLength); }

}  // namespace engine
