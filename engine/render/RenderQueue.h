#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/CutoffMask.h"
#include "engine/render/Rect.h"

namespace engine {

class Sprite;
class SpriteImage;

// Id of a named sorting layer; "Default" is 0. Unknown names get the next free id, so layers sort
// in the order they were first named unless declared with setSortingLayers().
int sortingLayerId(std::string_view name);
std::string sortingLayerName(int id);
// Declares the layer order ("Default" stays 0 when listed; layers before it are negative).
void setSortingLayers(const std::vector<std::string>& namesBackToFront);
// A second name for a declared layer (content written for another layer naming); no-op when
// `alias` is already a layer or `existing` is not one.
void aliasSortingLayer(const std::string& alias, std::string_view existing);

// One sprite in world space. A null sprite draws a plain quad of `scale` world units. A negative
// scale mirrors.
struct SpriteDrawRequest {
  std::shared_ptr<const Sprite> sprite;
  Vec2 position;
  float angle = 0;  // degrees, counter-clockwise
  Vec2 scale{1, 1};
  Color color;
  int sortingLayer = 0;
  int order = 0;
  float depth = 0;  // the object's z; nearer (smaller) draws later among equal keys
};

// Where a draw belongs when sorting groups nest: requests of one group stay together and sort as
// the group does (its layer and order), then by their own keys inside it.
struct SortGroupKey {
  int sortingLayer = 0;
  int order = 0;
  uint32_t id = 0;  // 0: in no group
};

// A vertex of a mesh or an interface quad: position in world units (world space) or screen pixels
// with the origin bottom-left (screen space); uv normalised, (0, 0) the image's top-left.
struct DrawVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// Everything drawn in one frame, collected from components and systems, then sorted and painted:
// world space first (sorting layer, order, depth, submission), then screen space in submission
// order (interface canvases submit in their own order).
class RenderQueue {
 public:
  enum class Space : uint8_t { World, Screen };
  enum class Kind : uint8_t { Quad, Mesh, Text };

  struct Item {
    Kind kind = Kind::Quad;
    Space space = Space::World;
    SortGroupKey group;
    int sortingLayer = 0;
    int order = 0;
    float depth = 0;
    uint32_t sequence = 0;
    // Quad: corners bottom-left, bottom-right, top-right, top-left; with an image, the uv
    // rectangle and the scale (raster pixels per natural pixel) it is drawn at.
    Vec2 corners[4];
    Rect uv{0, 0, 1, 1};
    float rasterScale = 1;
    std::shared_ptr<const SpriteImage> image;
    Color color;
    // Mesh: a range of the queue's vertex and index arrays.
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // Text: a string of the queue, drawn white-tinted by `color` into the quad at `pixelSize`.
    uint32_t text = 0;
    int pixelSize = 0;
    bool bold = false;
    // Screen-space clipping (scroll views), in screen pixels.
    bool clipped = false;
    Rect clip;
    // Quads: the cut-off shader, when set.
    bool masked = false;
    CutoffMask mask;
  };

  RenderQueue();
  // The queue of the world that runs now; a queue that drops everything when none draws.
  static RenderQueue* current();
  static void setCurrent(RenderQueue* queue);

  void submitSprite(const SpriteDrawRequest& request);
  // A triangle list in world space (lines, tile maps).
  void submitMesh(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                  int sortingLayer, int order, float depth = 0,
                  std::shared_ptr<const SpriteImage> image = nullptr, float rasterScale = 1);
  // Interface drawing, in screen pixels.
  void submitScreenQuad(const Vec2 (&corners)[4], const Color& color,
                        std::shared_ptr<const SpriteImage> image = nullptr, Rect uv = {0, 0, 1, 1},
                        float rasterScale = 1);
  void submitScreenMesh(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                        std::shared_ptr<const SpriteImage> image = nullptr, float rasterScale = 1);
  void submitScreenText(const Vec2 (&corners)[4], std::string text, int pixelSize, bool bold,
                        const Color& color);

  // Sorting groups and clipping apply to what is submitted while they are set.
  void setGroup(const SortGroupKey& group) { group_ = group; }
  void clearGroup() { group_ = {}; }
  void setClip(const Rect& screenRect);
  void clearClip() { clipped_ = false; }
  // The cut-off shader applies to quads submitted while it is set.
  void setMask(const CutoffMask& mask) {
    masked_ = true;
    mask_ = mask;
  }
  void clearMask() { masked_ = false; }

  // Sorts into painting order; `items()` is in that order afterwards.
  void sort();
  void clear();

  const std::vector<Item>& items() const { return items_; }
  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::string& text(const Item& item) const { return texts_[item.text]; }
  size_t size() const { return items_.size(); }
  bool discarding() const { return discarding_; }

 private:
  friend class RenderSystem;
  Item& push(Kind kind, Space space);
  uint32_t addMesh(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                   Item& item);

  std::vector<Item> items_;
  std::vector<DrawVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<std::string> texts_;
  SortGroupKey group_;
  bool clipped_ = false;
  Rect clip_;
  bool masked_ = false;
  CutoffMask mask_;
  bool discarding_ = false;
};

}  // namespace engine
