#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/util/Text.h"

namespace engine {
namespace {

// Dot products above this mean the same rotation up to float noise.
constexpr float kSameRotationDot = 1.0f - 0.000001f;

float wrapDegrees(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // fmod of a tiny negative value plus 360 rounds up to 360 itself.
  return r >= 360.0f ? 0.0f : r;
}

Quat scaled(Quat q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quat sum(Quat a, Quat b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

}  // namespace

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
         angleAxis(zDeg, Vec3::forward());
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  const Vec3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  const float half = degrees * mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Vec3 Quat::eulerAngles() const {
  const Quat q = normalized();
  // Entries of the rotation matrix R = Ry * Rx * Rz that determine the three angles.
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float sinX = std::clamp(-m12, -1.0f, 1.0f);
  float ax = std::asin(sinX);
  float ay = 0.0f;
  float az = 0.0f;
  constexpr float kGimbalLimit = 0.9999995f;
  if (std::abs(sinX) < kGimbalLimit) {
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: y and z turn about the same axis; put it all in y.
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    ay = std::atan2(-m20, m00);
  }
  return {wrapDegrees(ax * mathf::Rad2Deg), wrapDegrees(ay * mathf::Rad2Deg),
          wrapDegrees(az * mathf::Rad2Deg)};
}

Quat Quat::inverse() const {
  const float n = dot(*this, *this);
  if (n == 0.0f) return identity();
  return scaled({-x, -y, -z, w}, 1.0f / n);
}

Quat Quat::normalized() const {
  const float n = std::sqrt(dot(*this, *this));
  if (n < mathf::Epsilon || !std::isfinite(n)) return identity();
  return scaled(*this, 1.0f / n);
}

std::string Quat::toString() const {
  return text::format("({0:F5}, {1:F5}, {2:F5}, {3:F5})", x, y, z, w);
}

float Quat::angle(Quat a, Quat b) {
  const float d = std::min(std::abs(dot(a, b)), 1.0f);
  return d > kSameRotationDot ? 0.0f : std::acos(d) * 2.0f * mathf::Rad2Deg;
}

Quat Quat::slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, mathf::clamp01(t)); }

Quat Quat::slerpUnclamped(Quat a, Quat b, float t) {
  float cosTheta = dot(a, b);
  // q and -q are the same rotation; go the shorter way round.
  if (cosTheta < 0.0f) {
    b = scaled(b, -1.0f);
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) return sum(a, scaled(sum(b, scaled(a, -1.0f)), t)).normalized();
  const float theta = std::acos(std::min(cosTheta, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return sum(scaled(a, wa), scaled(b, wb)).normalized();
}

Quat Quat::lerp(Quat a, Quat b, float t) {
  t = mathf::clamp01(t);
  if (dot(a, b) < 0.0f) b = scaled(b, -1.0f);
  return sum(scaled(a, 1.0f - t), scaled(b, t)).normalized();
}

Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
  // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part of q.
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = 2.0f * Vec3::cross(u, v);
  return v + q.w * t + Vec3::cross(u, t);
}

bool operator==(Quat a, Quat b) { return Quat::dot(a, b) > kSameRotationDot; }

}  // namespace engine
