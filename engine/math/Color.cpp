/*
 * Converts colours to and from text, blends them and compares them. Hex text passes through whole
 * numbers of 0 to 255 on its way to and from the float components, so a colour written and read
 * back is only as exact as those steps. Text that does not parse yields an empty optional, never a
 * partly filled colour.
 */
#include "engine/math/Color.h"

#include <array>

#include "engine/math/Mathf.h"
#include "engine/util/Text.h"

namespace engine {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `count` components of `width` hex digits each (1: "F" means "FF").
std::optional<std::array<int, 4>> readComponents(std::string_view digits, int count, int width) {
  // Components that are not read stay at 255, which makes a colour without alpha digits opaque.
  std::array<int, 4> out{255, 255, 255, 255};
  for (int i = 0; i < count; ++i) {
    int value = 0;
    for (int k = 0; k < width; ++k) {
      const int d = hexDigit(digits[static_cast<size_t>(i * width + k)]);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    // Multiplying by 17 repeats the digit: "8" becomes 136, which is 0x88.
    out[static_cast<size_t>(i)] = width == 1 ? value * 17 : value;
  }
  return out;
}

// Clamps before scaling, so the result always fits two hex digits; 0.5 gives 127.5, which rounds
// to 128 and is written "80".
int toByte(float component) { return mathf::roundToInt(mathf::clamp01(component) * 255.0f); }

}  // namespace

std::optional<Color> Color::fromHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  std::optional<std::array<int, 4>> c;
  switch (text.size()) {
    case 3:
      c = readComponents(text, 3, 1);
      break;
    case 4:
      c = readComponents(text, 4, 1);
      break;
    case 6:
      c = readComponents(text, 3, 2);
      break;
    case 8:
      c = readComponents(text, 4, 2);
      break;
    default:
      return std::nullopt;
  }
  if (!c) return std::nullopt;
  return Color((*c)[0] / 255.0f, (*c)[1] / 255.0f, (*c)[2] / 255.0f, (*c)[3] / 255.0f);
}

std::string Color::toHex() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (float component : {r, g, b, a}) {
    const int v = toByte(component);
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

std::string Color::toString() const {
  return text::format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
}

Color Color::lerp(Color from, Color to, float t) {
  return lerpUnclamped(from, to, mathf::clamp01(t));
}

// A t outside 0 to 1 extrapolates, and the components may leave their nominal range.
Color Color::lerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }

bool operator==(Color x, Color y) {
  const Color d = x - y;
  // Compares the squared distance, so colours about 0.00001 apart or closer are equal; a single
  // step of 1/255 is not.
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
}

}  // namespace engine
