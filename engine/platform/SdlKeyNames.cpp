/*
 * Translates SDL key codes into names, special keys by a switch, letters and digits by range.
 * Codes may share a name, as keypad Enter does with Return.
 */
#include "engine/platform/SdlKeyNames.h"

#include <SDL.h>

namespace engine {

std::string sdlKeyName(int keycode) {
  switch (keycode) {
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "Return";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "Escape";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_SPACE:
      return "Space";
    case SDLK_TAB:
      return "Tab";
    default:
      break;
  }
  // SDL letter codes are lower-case ASCII, so SDLK_c gives 'A' + 2, "C".
  if (keycode >= SDLK_a && keycode <= SDLK_z)
    return std::string(1, static_cast<char>('A' + (keycode - SDLK_a)));
  if (keycode >= SDLK_0 && keycode <= SDLK_9)
    return std::string(1, static_cast<char>('0' + (keycode - SDLK_0)));
  return {};
}

}  // namespace engine
