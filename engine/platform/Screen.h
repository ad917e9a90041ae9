#pragma once

#include "engine/render/Rect.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The drawing surface's size in pixels, its density, the part not covered by notches and bars, and
// the orientation. The platform layer sets them; headless runs and tests set them directly.
class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  static constexpr float kDefaultDpi = 160;

  static int width();
  static int height();
  static float dpi();
  // In pixels, origin bottom-left; the whole screen unless set.
  static Rect safeArea();
  // Portrait when taller than wide, else LandscapeLeft, unless set.
  static ScreenOrientation orientation();

  static void setSize(int width, int height);
  static void setDpi(float dpi);
  // An empty rectangle returns to the whole screen.
  static void setSafeArea(const Rect& area);
  static void setOrientation(ScreenOrientation orientation);
  static void clearOrientation();
  // Back to 540 × 960 at 160 dpi, whole-screen safe area, orientation from the size.
  static void reset();
};

}  // namespace engine
