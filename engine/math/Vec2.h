#pragma once

#include <cmath>
#include <string>

namespace engine {

struct Vec3;

// A 2D vector. Equality is approximate (distance below 1e-5), as game code comparing positions
// expects.
struct Vec2 {
  float x = 0, y = 0;

  // Below this length a vector counts as zero and does not normalise.
  static constexpr float kEpsilon = 1e-5f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  explicit Vec2(const Vec3& v);

  static constexpr Vec2 zero() { return {0, 0}; }
  static constexpr Vec2 one() { return {1, 1}; }
  static constexpr Vec2 up() { return {0, 1}; }
  static constexpr Vec2 down() { return {0, -1}; }
  static constexpr Vec2 left() { return {-1, 0}; }
  static constexpr Vec2 right() { return {1, 0}; }

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec2 normalized() const;
  void normalize() { *this = normalized(); }
  // Counter-clockwise quarter turn.
  constexpr Vec2 perpendicular() const { return {-y, x}; }
  std::string toString() const;

  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float distance(Vec2 a, Vec2 b);
  static Vec2 lerp(Vec2 a, Vec2 b, float t);
  static constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta);
  // Unsigned angle in degrees, 0 to 180; 0 when either vector is (nearly) zero.
  static float angle(Vec2 from, Vec2 to);
  // Angle in degrees, positive counter-clockwise from `from` to `to`.
  static float signedAngle(Vec2 from, Vec2 to);
  static constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vec2 min(Vec2 a, Vec2 b);
  static Vec2 max(Vec2 a, Vec2 b);
  static Vec2 clampMagnitude(Vec2 v, float maxLength);

  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vec2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator*(float s, Vec2 v) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator/(Vec2 v, float s) { return {v.x / s, v.y / s}; }
constexpr bool operator==(Vec2 a, Vec2 b) {
  return (a - b).sqrMagnitude() < Vec2::kEpsilon * Vec2::kEpsilon;
}
constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

}  // namespace engine
