/*
 * Hands out rasters at requested pixel sizes and limits how often a picture may get a new one. A
 * lookup goes through admit, which stamps the size with the current frame and decides whether to
 * rasterise. endFrame then ages both maps and advances the counter, so it belongs after the
 * frame's lookups.
 */
#include "engine/render/ExactRasters.h"

#include <algorithm>
#include <iterator>

#include "engine/render/Bitmap.h"
#include "engine/render/SpriteImage.h"

namespace engine {

bool ExactRasters::settled(const Picture& p) const {
  return p.made + 1 < frame_ && p.missed + 1 < frame_;
}

std::pair<ExactRasters::Size*, bool> ExactRasters::admit(
    const std::shared_ptr<const SpriteImage>& image, int width, int height) {
  auto [it, added] = sizes_.try_emplace(Key{image.get(), width, height});
  Size& s = it->second;
  const uint64_t asked = added ? 0 : s.lastFrame;
  s.lastFrame = frame_;
  if (s.tried) return {&s, false};
  if (added) s.image = image;
  Picture& p = pictures_[image.get()];
  // Asked for in the frame before as well, or the picture's size holds still.
  if (asked + 1 == frame_ || settled(p)) {
    s.tried = true;
    p.made = frame_;
    return {&s, true};
  }
  // After a size made in frame 10, a new size in frame 11 and another in frame 12 both miss; the
  // latter, asked for again in 13, is made.
  p.missed = frame_;
  return {&s, false};
}

std::shared_ptr<const Bitmap> ExactRasters::find(const std::shared_ptr<const SpriteImage>& image,
                                                 int width, int height) {
  const auto [s, make] = admit(image, width, height);
  if (make) s->raster = image->rasterSized(width, height);
  return s->raster;
}

size_t ExactRasters::rasterCount() const {
  return static_cast<size_t>(std::count_if(
      sizes_.begin(), sizes_.end(), [](const auto& s) { return s.second.raster != nullptr; }));
}

void ExactRasters::endFrame() {
  for (auto it = sizes_.begin(); it != sizes_.end();) {
    if (frame_ - it->second.lastFrame > kKeepFrames) {
      it = sizes_.erase(it);
    } else {
      ++it;
    }
  }
  // Dropping a record loses nothing: a fresh one holds zeros, which count as settled.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    const bool idle = frame_ - std::max(it->second.made, it->second.missed) > kKeepFrames;
    it = idle ? pictures_.erase(it) : std::next(it);
  }
  ++frame_;
}

}  // namespace engine
