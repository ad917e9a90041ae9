#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Bitmap;
class RenderQueue;

// How the world is seen: the camera's position and pixels per world unit.
struct ViewTransform {
  Vec2 eye;
  float pixelsPerUnit = 100;
};

// Turns a sorted queue into backend batches: world items through the view, interface items from
// screen pixels; each picture at the raster that suits its drawn size; text rasterised once and
// kept while it is drawn.
class Painter {
 public:
  void paint(const RenderQueue& queue, RenderBackend& backend, const ViewTransform& view,
             const Color& clear);
  size_t cachedTexts() const { return texts_.size(); }

  // Frames a text raster is kept after it was last drawn.
  static constexpr uint64_t kTextKeepFrames = 120;

 private:
  struct TextKey {
    std::string text;
    int size;
    bool bold;
    bool operator==(const TextKey&) const = default;
  };
  struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
      return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.size) << 1) ^
             (k.bold ? 1 : 0);
    }
  };
  struct CachedText {
    std::shared_ptr<const Bitmap> bitmap;
    uint64_t lastFrame = 0;
  };

  const Bitmap* textBitmap(const std::string& text, int size, bool bold);
  void flush(RenderBackend& backend);
  void dropOldTexts();

  std::vector<BackendVertex> vertices_;
  std::vector<uint32_t> indices_;
  const Bitmap* batchTexture_ = nullptr;
  bool batchClipped_ = false;
  Rect batchClip_;
  std::vector<std::shared_ptr<const Bitmap>> frameBitmaps_;
  std::unordered_map<TextKey, CachedText, TextKeyHash> texts_;
  uint64_t frame_ = 0;
};

}  // namespace engine
