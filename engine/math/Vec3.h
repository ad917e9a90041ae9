/*
 * Defines the 3D vector as a plain value of three floats, with the short arithmetic inline and the
 * longer operations in the source file. A Vec2 converts to it implicitly, while the way back,
 * which loses z, has to be spelled out with xy() or Vec2's explicit constructor. The vecops
 * templates rely on its zero(), kEpsilon, dot(), magnitudes and operators, so these must keep the
 * meaning they have in Vec2.
 */
#pragma once

#include <cmath>
#include <string>

#include "engine/math/Vec2.h"

namespace engine {

// A 3D vector. Equality is approximate (distance below 1e-5), as for Vec2.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  // normalized() yields zero for lengths up to this, and operator== compares squares of it to
  // avoid a square root.
  static constexpr float kEpsilon = 1e-5f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // A 2D position lies on the z = 0 plane.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT(google-explicit-constructor)

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }

  constexpr Vec2 xy() const { return {x, y}; }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec3 normalized() const;
  void normalize() { *this = normalized(); }
  std::string toString() const;

  static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping a and b flips the sign: right() x up() is (0, 0, 1 * 1 - 0 * 0),
  // which is forward().
  static constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float distance(Vec3 a, Vec3 b);
  static Vec3 lerp(Vec3 a, Vec3 b, float t);
  // A t outside 0 to 1 extrapolates: from x = 2 to x = 4, t = 1.5 gives 5. lerp() clamps t first.
  static constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Lands exactly on the target once maxDelta covers the distance; a negative maxDelta moves away
  // from it.
  static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
  // Unsigned angle in degrees, 0 to 180; 0 when either vector is (nearly) zero.
  static float angle(Vec3 from, Vec3 to);
  // Unsigned angle signed by the side of `axis` that from x to lies on.
  static float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vec3 min(Vec3 a, Vec3 b);
  static Vec3 max(Vec3 a, Vec3 b);
  static Vec3 clampMagnitude(Vec3 v, float maxLength);
  static Vec3 project(Vec3 v, Vec3 onNormal);
  static Vec3 reflect(Vec3 direction, Vec3 normal);

  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator*(float s, Vec3 v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
// Not transitive, so unsuited to hash keys: with x of 0, 0.000008 and 0.000016 each neighbouring
// pair is equal, yet the two ends differ.
constexpr bool operator==(Vec3 a, Vec3 b) {
  return (a - b).sqrMagnitude() < Vec3::kEpsilon * Vec3::kEpsilon;
}
constexpr bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }

}  // namespace engine
