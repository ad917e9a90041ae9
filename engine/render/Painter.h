#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/render/CutoffMesh.h"
#include "engine/render/ExactRasters.h"
#include "engine/render/Font.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

class Bitmap;

// How the world is seen: the camera's position and pixels per world unit.
struct ViewTransform {
  Vec2 eye;
  float pixelsPerUnit = 100;
};

// Turns a sorted queue into backend batches: world items through the view, interface items from
// screen pixels; each picture at the raster that suits its drawn size (an upright vector picture
// at exactly its drawn size, on whole pixels, so that it is copied unscaled), packed into a shared
// atlas so that a run of quads of different pictures is one batch; text drawn glyph by glyph from
// the atlas (each glyph rasterised once), its layout kept while it is drawn; quads wholly outside
// the target dropped, those over its edge cut to it.
class Painter {
 public:
  void paint(const RenderQueue& queue, RenderBackend& backend, const ViewTransform& view,
             const Color& clear);
  size_t cachedTexts() const { return texts_.size(); }
  const TextureAtlas& atlas() const { return atlas_; }
  const ExactRasters& exactRasters() const { return exact_; }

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
    Font::GlyphLine line;
    uint64_t lastFrame = 0;
  };
  // One glyph of a text item: its cell and where it is in its texture.
  struct GlyphQuad {
    const Bitmap* bitmap = nullptr;
    int x = 0;
    const Bitmap* texture = nullptr;
    Rect uv;
  };

  // Item positions to target pixels (origin top-left).
  struct Transform {
    ViewTransform view;
    float width, height;
    Vec2 operator()(const RenderQueue::Item& item, Vec2 p) const {
      if (item.space == RenderQueue::Space::Screen) return {p.x, height - p.y};
      return {(p.x - view.eye.x) * view.pixelsPerUnit + width / 2,
              height / 2 - (p.y - view.eye.y) * view.pixelsPerUnit};
    }
  };
  // Per queue item: where it lands and what it draws from.
  struct Resolved {
    Vec2 target[4];
    const Bitmap* source = nullptr;         // its own raster or text
    const Bitmap* texture = nullptr;        // the atlas page, or the source
    Rect pictureUv;                         // in the source
    Rect uv;                                // in the texture
    const Font::GlyphLine* line = nullptr;  // text
    uint32_t firstGlyph = 0;
    bool skip = false;
  };

  void resolve(const RenderQueue& queue, const Transform& toTarget);
  void placeInAtlas(const RenderQueue::Item& item, Resolved& r);
  bool fitExactly(const RenderQueue::Item& item, Resolved& r);
  void placeGlyphs(Resolved& r);
  void useTexture(RenderBackend& backend, const Bitmap* texture, const RenderQueue::Item& item,
                  float height);
  void emitQuad(Vec2 (&target)[4], Vec2 (&uvs)[4], const Color& tint, float w, float h);
  void emitText(RenderBackend& backend, const RenderQueue::Item& item, Resolved& r, float w,
                float h);
  void emitMasked(const Vec2 (&target)[4], const Vec2 (&uvs)[4], const Color& tint,
                  const CutoffMask& mask);
  const Font::GlyphLine* textLine(const std::string& text, int size, bool bold);
  void flush(RenderBackend& backend);
  void dropOldTexts();

  TextureAtlas atlas_;
  ExactRasters exact_;
  CutoffMesh cutoff_;
  std::vector<Resolved> resolved_;  // kept between frames to spare the allocation
  std::vector<GlyphQuad> glyphs_;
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
