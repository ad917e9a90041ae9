#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

struct Vec2;
struct Vec3;

// Scalar helpers with the habits game code expects from a component engine.
namespace mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, as the engines the game was designed for define it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Nearest whole number; a value exactly halfway goes to the even neighbour (0.5 -> 0, 1.5 -> 2).
inline float round(float v) {
  const float down = std::floor(v);
  const float diff = v - down;
  float r = down;
  if (diff > 0.5f || (diff == 0.5f && std::fmod(down, 2.0f) != 0.0f)) r = down + 1.0f;
  return r == 0.0f ? std::copysign(0.0f, v) : r;
}

// Float to int without undefined behaviour: out-of-range values saturate, NaN gives 0.
inline int toIntSaturated(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

inline int roundToInt(float v) { return toIntSaturated(round(v)); }
inline int floorToInt(float v) { return toIntSaturated(std::floor(v)); }
inline int ceilToInt(float v) { return toIntSaturated(std::ceil(v)); }

// Mixed argument types (clamp(0.5f, 0, 1)) resolve to their common type.
template <typename T, typename A, typename B>
requires std::is_arithmetic_v<T> && std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
constexpr std::common_type_t<T, A, B> clamp(T value, A min, B max) {
  using C = std::common_type_t<T, A, B>;
  const C v = static_cast<C>(value);
  if (v < static_cast<C>(min)) return static_cast<C>(min);
  if (v > static_cast<C>(max)) return static_cast<C>(max);
  return v;
}

constexpr float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
constexpr float inverseLerp(float a, float b, float v) {
  return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}
// 1 for zero and positive values, -1 otherwise.
constexpr float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

float moveTowards(float current, float target, float maxDelta);
float repeat(float t, float length);
float pingPong(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
float moveTowardsAngle(float current, float target, float maxDelta);
float lerpAngle(float a, float b, float t);
bool approximately(float a, float b);
float smoothStep(float from, float to, float t);

// Critically damped spring towards target; velocity carries over between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
Vec2 smoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                float maxSpeed = Infinity);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = Infinity);

}  // namespace mathf
}  // namespace engine
