#pragma once

#include <string>

namespace engine {

// The platform-independent name of an SDL key code ("Left", "Return", "A", "7"); empty for keys the
// game does not use.
std::string sdlKeyName(int keycode);

}  // namespace engine
