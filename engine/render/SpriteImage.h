#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
  // An SVG rasterised at exactly `width` x `height` pixels, the last kExactSizes sizes cached; null
  // for a PNG, a size past kMaxSide, or when the rasteriser gives another size.
  std::shared_ptr<const Bitmap> rasterSized(int width, int height) const;
  // How many SVG rasters are cached.
  size_t cachedRasters() const;

  static constexpr int kMaxSide = 2048;
  static constexpr size_t kExactSizes = 4;

 private:
  SpriteImage() = default;
  std::shared_ptr<const Bitmap> rasterise(int step) const;
  std::shared_ptr<Bitmap> rasteriseAt(int width, int height) const;

  std::string svg_;
  std::string name_;
  int width_ = 0, height_ = 0;
  std::shared_ptr<const Bitmap> bitmap_;
  mutable std::mutex mutex_;
  mutable std::map<int, std::shared_ptr<const Bitmap>> rasters_;
  struct ExactSize {
    int width, height;
    std::shared_ptr<const Bitmap> raster;  // null when the rasteriser gave another size
  };
  mutable std::vector<ExactSize> exact_;  // the most recently used last
};

}  // namespace engine
