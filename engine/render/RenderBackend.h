#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"

namespace engine {

class Bitmap;

// A vertex as backends take it: position in pixels of the target with the origin top-left, uv
// normalised in the texture, colour as a tint.
struct BackendVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// Paints triangle lists into a target: the window, an offscreen surface, or nothing.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;

  // Pixels of the target; a window's target follows its drawable size.
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void resize(int /*width*/, int /*height*/) {}

  virtual void beginFrame(const Color& clear) = 0;
  // One batch: triangles sharing a texture (null: untextured) and a clip (null: none, in target
  // pixels with the origin top-left).
  virtual void drawTriangles(const Bitmap* texture, std::span<const BackendVertex> vertices,
                             std::span<const uint32_t> indices, const Rect* clip) = 0;
  virtual void endFrame() = 0;
  // Shows the frame (windows only).
  virtual void present() {}

  // The last finished frame as PNG; false when the backend keeps no pixels.
  virtual bool saveScreenshot(const std::filesystem::path& file) = 0;
  // The colour of one pixel of the last finished frame (top-left origin); clear when unknown.
  virtual Color readPixel(int /*x*/, int /*y*/) const { return Color::clear(); }
};

}  // namespace engine
