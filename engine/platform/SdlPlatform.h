#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/platform/PresentationPlatform.h"
#include "engine/platform/Screen.h"

namespace engine {

class SdlRenderBackend;

// The SDL window: portrait 540 × 960 by default, resizable, high-DPI aware. The game draws into
// the largest portrait area of the window (at most 3 wide for 4 high), centred; the Screen is that
// area in pixels. Pointer, touch, key and text events go to InputEvents in Screen coordinates;
// focus changes and closing the window go to the frame loop.
class SdlPlatform : public PresentationPlatform {
 public:
  static constexpr float kWidestPortrait = 3.0f / 4.0f;

  // Null (logged) when no display can be opened.
  static std::unique_ptr<SdlPlatform> open(const std::string& title,
                                           int width = Screen::kDefaultWidth,
                                           int height = Screen::kDefaultHeight);
  ~SdlPlatform() override;

  bool headless() const override { return false; }
  void pump(PlatformEvents& out) override;
  void present() override;
  std::shared_ptr<RenderBackend> renderBackend() const override;

  // The SDL_Window, for platform code that needs it.
  void* window() const;
  // Window pixels (drawable size, so high-DPI pixels) to Screen coordinates.
  Vec2 windowToScreen(float pixelX, float pixelY) const;
  // Re-reads the window's size and places the portrait area (also done on resize events).
  void updateLayout();

 private:
  struct Impl;
  explicit SdlPlatform(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
