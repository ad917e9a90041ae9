/*
 * Holds the screen's size, density, safe area and orientation in one state shared by the whole
 * process. Safe area and orientation are optional: while unset they are worked out from the
 * current size on each call, so they follow a resize.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = Screen::kDefaultDpi;
  std::optional<Rect> safeArea;
  std::optional<ScreenOrientation> orientation;
};

ScreenState& state() {
  static ScreenState s;
  return s;
}

}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }

Rect Screen::safeArea() {
  const ScreenState& s = state();
  const Rect whole(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
  // Clipped when read, not when set, so a stored area also fits a later, smaller size.
  return s.safeArea ? s.safeArea->intersection(whole) : whole;
}

ScreenOrientation Screen::orientation() {
  const ScreenState& s = state();
  if (s.orientation) return *s.orientation;
  // A square screen counts as portrait.
  return s.height >= s.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void Screen::setSize(int width, int height) {
  // At least one pixel each way, so that code dividing by the size never meets zero.
  state().width = std::max(width, 1);
  state().height = std::max(height, 1);
}

void Screen::setDpi(float dpi) { state().dpi = dpi > 0 ? dpi : kDefaultDpi; }

void Screen::setSafeArea(const Rect& area) {
  if (area.width <= 0 || area.height <= 0) {
    state().safeArea.reset();
  } else {
    state().safeArea = area;
  }
}

void Screen::setOrientation(ScreenOrientation orientation) { state().orientation = orientation; }
void Screen::clearOrientation() { state().orientation.reset(); }
void Screen::reset() { state() = ScreenState{}; }

}  // namespace engine
