#pragma once

#include <string>
#include <string_view>

namespace engine {

// The names keys go by in the input queue and in scripts: "Left", "Right", "Up", "Down",
// "Return", "Escape", "Backspace", "Space", "Tab", the letters "A" to "Z" and the digits "0" to
// "9".
class KeyNames {
 public:
  static bool known(std::string_view name);
  // Every name, comma-separated, for messages.
  static std::string list();
};

}  // namespace engine
