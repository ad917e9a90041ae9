/*
 * Accepts a key name if it is in a fixed table or is one upper-case letter or digit.
 */
#include "engine/input/KeyNames.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, 9> kNamedKeys = {
    "Left", "Right", "Up", "Down", "Return", "Escape", "Backspace", "Space", "Tab"};

bool letterOrDigit(std::string_view name) {
  return name.size() == 1 &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'));
}

}  // namespace

// Case matters: "A" and "Left" are known, "a" and "left" are not.
bool KeyNames::known(std::string_view name) {
  for (std::string_view k : kNamedKeys) {
    if (k == name) return true;
  }
  return letterOrDigit(name);
}

std::string KeyNames::list() {
  std::string out;
  for (std::string_view k : kNamedKeys) out += std::string(k) + ", ";
  // Continues after the separator that the loop leaves behind.
  return out + "A to Z, 0 to 9";
}

}  // namespace engine
