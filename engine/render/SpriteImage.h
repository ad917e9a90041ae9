#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/render/Bitmap.h"

namespace engine {

// The picture behind one or more sprites: a PNG bitmap, or an SVG document rasterised at the size
// it is drawn and cached per size.
class SpriteImage {
 public:
  static std::shared_ptr<SpriteImage> fromBitmap(std::shared_ptr<Bitmap> bitmap);
  // SVG text; nothing (logged with `name`) when it does not parse.
  static std::shared_ptr<SpriteImage> fromSvg(std::string svg, const std::string& name);
  // By file extension, ".svg" or ".png".
  static std::shared_ptr<SpriteImage> load(const std::string& file);

  bool vector() const { return !svg_.empty(); }
  // Natural size in pixels (the SVG's width and height).
  int width() const { return width_; }
  int height() const { return height_; }

  // A raster whose size is at least `scale` times the natural size (rounded up to a cached step, at
  // most kMaxSide pixels a side). A PNG always gives its own pixels.
  std::shared_ptr<const Bitmap> rasterFor(float scale) const;
  // How many SVG rasters are cached.
  size_t cachedRasters() const;

  static constexpr int kMaxSide = 2048;

 private:
  SpriteImage() = default;
  std::shared_ptr<const Bitmap> rasterise(int step) const;

  std::string svg_;
  std::string name_;
  int width_ = 0, height_ = 0;
  std::shared_ptr<const Bitmap> bitmap_;
  mutable std::mutex mutex_;
  mutable std::map<int, std::shared_ptr<const Bitmap>> rasters_;
};

}  // namespace engine
