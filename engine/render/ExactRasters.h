#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace engine {

class Bitmap;
class SpriteImage;

// Rasters of vector pictures at the very pixel size they are drawn at, so that their copies need
// no scaling (the software renderer blends an unscaled copy many times faster). A picture gets a
// new size at once unless it got or missed one in the frame before: a sprite whose scale animates
// keeps the stepped rasters until it settles on a size for two frames. Sizes not drawn for
// kKeepFrames frames are dropped.
class ExactRasters {
 public:
  static constexpr uint64_t kKeepFrames = 120;

  // The raster of `image` at width x height, or null when there is none (yet) at that size.
  std::shared_ptr<const Bitmap> find(const std::shared_ptr<const SpriteImage>& image, int width,
                                     int height);
  // Ends a frame: drops sizes drawn too long ago.
  void endFrame();
  // Sizes kept with a raster.
  size_t rasterCount() const;

 private:
  struct Key {
    const SpriteImage* image;
    int width, height;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.image) ^ (static_cast<size_t>(k.width) << 20) ^
             static_cast<size_t>(k.height);
    }
  };
  struct Size {
    std::shared_ptr<const SpriteImage> image;  // keeps the key's picture alive
    std::shared_ptr<const Bitmap> raster;      // null while only asked for
    uint64_t lastFrame = 0;
    bool tried = false;  // a picture the rasteriser cannot give at this size stays without
  };
  // When a picture last got a new size, and last went without one it asked for.
  struct Picture {
    uint64_t made = 0, missed = 0;
  };
  bool settled(const Picture& p) const;
  // The size's entry, and whether it may be made now (then the picture counts it as made).
  std::pair<Size*, bool> admit(const std::shared_ptr<const SpriteImage>& image, int width,
                               int height);

  std::unordered_map<Key, Size, KeyHash> sizes_;
  std::unordered_map<const SpriteImage*, Picture> pictures_;
  uint64_t frame_ = 2;  // so that frame - 1 is after "never"
};

}  // namespace engine
