#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A linear RGBA colour with components nominally in [0, 1]. Equality is approximate.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // The warm yellow of common engines, not pure (1, 1, 0).
  static constexpr Color yellow() { return {1, 0.9215686f, 0.01568628f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }

  // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA", the '#' optional; nothing for any other text.
  static std::optional<Color> fromHex(std::string_view text);
  // "RRGGBBAA", upper case, each component clamped to [0, 1] and taken to the nearest of 256 steps.
  std::string toHex() const;
  std::string toString() const;

  static Color lerp(Color from, Color to, float t);
  static Color lerpUnclamped(Color from, Color to, float t);
};

constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, Color c) { return c * s; }
constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
bool operator==(Color x, Color y);
inline bool operator!=(Color x, Color y) { return !(x == y); }

}  // namespace engine
