#pragma once

#include <string>

#include "engine/math/Vec3.h"

namespace engine {

// A rotation as a unit quaternion. Euler angles are in degrees and apply around z, then x, then y.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
  // Rotation of `degrees` around `axis`; identity for a zero axis.
  static Quat angleAxis(float degrees, Vec3 axis);

  // Each angle in [0, 360).
  Vec3 eulerAngles() const;
  Quat inverse() const;
  // Identity when the quaternion has no length.
  Quat normalized() const;
  std::string toString() const;

  static constexpr float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees of the rotation that takes a to b.
  static float angle(Quat a, Quat b);
  static Quat slerp(Quat a, Quat b, float t);
  static Quat slerpUnclamped(Quat a, Quat b, float t);
  // Normalised linear blend along the shorter way; cheaper than slerp for small steps.
  static Quat lerp(Quat a, Quat b, float t);
};

// Composition: (a * b) rotates by b first, then by a.
Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);
// Equal when they describe (nearly) the same rotation.
bool operator==(Quat a, Quat b);
inline bool operator!=(Quat a, Quat b) { return !(a == b); }

}  // namespace engine
