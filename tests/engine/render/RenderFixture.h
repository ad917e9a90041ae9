/*
 * Gives the render tests generated SVG squares, sprites made from them, and a world drawn by an
 * offscreen SDL backend whose pixels can be read back. A test fills the world, advances it with
 * frame(), then compares pixel() with an expected colour through near(). Screen and Input are
 * process-wide and are reset when the world is built and again when it goes, so only one such
 * world can sensibly be alive at a time.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/platform/PresentationPlatform.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteImage.h"
#include "engine/scene/World.h"

namespace engine::testing {

// A square SVG of one colour (optionally with a differently coloured top half), `px` pixels a side.
inline std::string squareSvg(const std::string& fill, int px = 100, const std::string& top = "") {
  const std::string s = std::to_string(px);
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + s + "' height='" + s +
                    "'><rect x='0' y='0' width='" + s + "' height='" + s + "' fill='" + fill +
                    "'/>";
  if (!top.empty()) {
    // Painted after the full square and therefore over it. SVG's y axis points down, so y = 0 is
    // the top edge.
    svg += "<rect x='0' y='0' width='" + s + "' height='" + std::to_string(px / 2) + "' fill='" +
           top + "'/>";
  }
  return svg + "</svg>";
}

inline std::shared_ptr<Sprite> squareSprite(const std::string& fill, float ppu = 100,
                                            const std::string& top = "") {
  // The picture is 100 pixels a side, so a ppu of 100 makes the sprite one world unit wide and 50
  // would make it two.
  return std::make_shared<Sprite>(SpriteImage::fromSvg(squareSvg(fill, 100, top), fill),
                                  Vec2{0.5f, 0.5f}, ppu, fill);
}

// A world drawn by the offscreen software renderer at the screen's size, with the presentation
// systems installed.
class OffscreenWorld {
 public:
  explicit OffscreenWorld(int width = 540, int height = 960) {
    Screen::reset();
    Screen::setSize(width, height);
    Input::reset();
    backend_ = SdlRenderBackend::offscreen(width, height);
    world_ = std::make_unique<World>();
    installPresentation(*world_, backend_);
  }
  ~OffscreenWorld() {
    // The world goes first, while the backend, input and screen its objects may use still exist.
    world_.reset();
    Input::reset();
    Screen::reset();
  }

  World& world() { return *world_; }
  SdlRenderBackend& backend() { return *backend_; }
  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) world_->frame(1.0f / 60);
  }
  // A pixel with the origin bottom-left, as screen positions are.
  Color pixel(float x, float y) const {
    // The backend counts rows from the top, so y is flipped: at height 960, y = 0 reads row 959.
    return backend_->readPixel(static_cast<int>(x), backend_->height() - 1 - static_cast<int>(y));
  }

 private:
  std::shared_ptr<SdlRenderBackend> backend_;
  std::unique_ptr<World> world_;
};

// Colour channels within a tolerance of 8/255.
inline ::testing::AssertionResult near(const Color& actual, const Color& expected,
                                       float tolerance = 8.0f / 255) {
  const bool ok = std::abs(actual.r - expected.r) <= tolerance &&
                  std::abs(actual.g - expected.g) <= tolerance &&
                  std::abs(actual.b - expected.b) <= tolerance &&
                  std::abs(actual.a - expected.a) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour " << actual.toString() << " is not " << expected.toString();
}

}  // namespace engine::testing
