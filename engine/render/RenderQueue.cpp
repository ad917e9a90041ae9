/*
 * Collects one frame's draw requests as items and puts them in painting order. An accepted submit
 * call goes through push(), which stamps the item with the group, clip and mask set at that
 * moment, then fills in its geometry; mesh vertices, indices and strings go to shared arrays that
 * items refer to by position. sort() belongs after the last submission, and clear() empties the
 * queue for the next frame. Layer names map to integer ids in one process-wide table, and items
 * compare by those ids.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteImage.h"

namespace engine {
namespace {

// Several names may share one id (aliases); `next` is the id the next unknown name receives.
struct LayerTable {
  std::vector<std::pair<std::string, int>> layers{{"Default", 0}};
  int next = 1;
};

LayerTable& layerTable() {
  static LayerTable table;
  return table;
}

// Painting order of world items: the group's keys, then the item's own, then depth (farther
// first), then submission.
bool paintsBefore(const RenderQueue::Item& a, const RenderQueue::Item& b) {
  // A grouped item competes by its group's layer and order; its own keys count only once both
  // items have the same group id.
  const int aLayer = a.group.id != 0 ? a.group.sortingLayer : a.sortingLayer;
  const int bLayer = b.group.id != 0 ? b.group.sortingLayer : b.sortingLayer;
  if (aLayer != bLayer) return aLayer < bLayer;
  const int aOrder = a.group.id != 0 ? a.group.order : a.order;
  const int bOrder = b.group.id != 0 ? b.group.order : b.order;
  if (aOrder != bOrder) return aOrder < bOrder;
  // Keeps two groups with equal layer and order from interleaving; ungrouped items, with id 0,
  // come before both.
  if (a.group.id != b.group.id) return a.group.id < b.group.id;
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
  if (a.order != b.order) return a.order < b.order;
  if (a.depth != b.depth) return a.depth > b.depth;
  // Sequence numbers are unique within a queue, so no two items tie and the unstable std::sort
  // still gives a repeatable order.
  return a.sequence < b.sequence;
}

}  // namespace

int sortingLayerId(std::string_view name) {
  LayerTable& t = layerTable();
  for (const auto& [n, id] : t.layers) {
    if (n == name) return id;
  }
  t.layers.emplace_back(std::string(name), t.next);
  return t.next++;
}

// The first match wins, so an aliased id reports the declared name, which stands earlier in the
// table. An unknown id gives an empty string.
std::string sortingLayerName(int id) {
  for (const auto& [n, i] : layerTable().layers) {
    if (i == id) return n;
  }
  return {};
}

void setSortingLayers(const std::vector<std::string>& namesBackToFront) {
  LayerTable& t = layerTable();
  const auto def = std::find(namesBackToFront.begin(), namesBackToFront.end(), "Default");
  // Shifts the ids so that "Default" lands on 0: for Background, Ground, Default, Front the base
  // is -2 and the ids are -2, -1, 0, 1.
  const int base =
      def == namesBackToFront.end() ? 0 : -static_cast<int>(def - namesBackToFront.begin());
  // Aliases and layers named on first use are dropped here as well, so aliases have to be added
  // after this call, and ids fetched before it may no longer match their names.
  t.layers.clear();
  int id = base;
  for (const std::string& n : namesBackToFront) t.layers.emplace_back(n, id++);
  if (def == namesBackToFront.end()) t.layers.emplace_back("Default", 0);
  // Only an empty list leaves id below 1; the max then keeps 0 for "Default" alone.
  t.next = std::max(id, 1);
}

void aliasSortingLayer(const std::string& alias, std::string_view existing) {
  LayerTable& t = layerTable();
  const auto named = [&](std::string_view n) {
    return std::find_if(t.layers.begin(), t.layers.end(),
                        [&](const auto& l) { return l.first == n; });
  };
  const auto target = named(existing);
  if (target == t.layers.end() || named(alias) != t.layers.end()) return;
  // Copied out first because emplace_back may reallocate the vector and invalidate `target`.
  const int id = target->second;
  t.layers.emplace_back(alias, id);
}

RenderQueue::RenderQueue() = default;

namespace {
RenderQueue*& currentQueue() {
  static RenderQueue* queue = nullptr;
  return queue;
}
}  // namespace

// An explicitly set queue wins over the current render system's. The shared sink comes last, so
// the result is never null and callers can submit without a check.
RenderQueue* RenderQueue::current() {
  if (RenderQueue* q = currentQueue()) return q;
  if (RenderSystem* s = RenderSystem::current()) return &s->queue();
  static RenderQueue sink = [] {
    RenderQueue q;
    q.discarding_ = true;
    return q;
  }();
  return &sink;
}

void RenderQueue::setCurrent(RenderQueue* queue) { currentQueue() = queue; }

// The returned reference holds only until the next push, which may reallocate items_. Groups apply
// to world items and masks to quads; the clip is copied to every kind.
RenderQueue::Item& RenderQueue::push(Kind kind, Space space) {
  Item& item = items_.emplace_back();
  item.kind = kind;
  item.space = space;
  item.sequence = static_cast<uint32_t>(items_.size() - 1);
  if (space == Space::World) item.group = group_;
  item.clipped = clipped_;
  item.clip = clip_;
  item.masked = masked_ && kind == Kind::Quad;
  item.mask = mask_;
  return item;
}

void RenderQueue::submitSprite(const SpriteDrawRequest& r) {
  if (discarding_) return;
  Item& item = push(Kind::Quad, Space::World);
  item.sortingLayer = r.sortingLayer;
  item.order = r.order;
  item.depth = r.depth;
  item.color = r.color;
  // The quad in the sprite's own units: its region around the pivot, or a unit square.
  Vec2 size{1, 1}, pivot{0.5f, 0.5f};
  if (r.sprite && r.sprite->image()) {
    const Sprite& s = *r.sprite;
    size = s.size();
    pivot = s.pivot();
    item.uv = s.uvRect();
    item.image = s.image();
  }
  const float rad = r.angle * 3.14159265358979f / 180.0f;
  const float c = std::cos(rad), sn = std::sin(rad);
  // Corners relative to the pivot, which is a fraction of the size: size 2 x 1 with pivot (0.5, 0)
  // spans x -1..1 and y 0..1.
  const Vec2 local[4] = {{-pivot.x * size.x, -pivot.y * size.y},
                         {(1 - pivot.x) * size.x, -pivot.y * size.y},
                         {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y},
                         {-pivot.x * size.x, (1 - pivot.y) * size.y}};
  for (int i = 0; i < 4; ++i) {
    // Scaling comes before rotation, so it acts along the sprite's own axes. At 90 degrees a
    // scaled corner (1, 0) turns to (0, 1), counter-clockwise.
    const Vec2 p{local[i].x * r.scale.x, local[i].y * r.scale.y};
    item.corners[i] = {r.position.x + p.x * c - p.y * sn, r.position.y + p.x * sn + p.y * c};
  }
}

uint32_t RenderQueue::addMesh(std::span<const DrawVertex> vertices,
                              std::span<const uint32_t> indices, Item& item) {
  item.firstVertex = static_cast<uint32_t>(vertices_.size());
  item.vertexCount = static_cast<uint32_t>(vertices.size());
  item.firstIndex = static_cast<uint32_t>(indices_.size());
  item.indexCount = static_cast<uint32_t>(indices.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // Indices stay relative to the item's first vertex. One out of range becomes 0, so with 3
  // vertices an index of 7 still stays inside the item's own range; this relies on callers
  // rejecting empty vertex lists.
  for (uint32_t i : indices) indices_.push_back(i < vertices.size() ? i : 0);
  return item.firstVertex;
}

void RenderQueue::submitMesh(std::span<const DrawVertex> vertices,
                             std::span<const uint32_t> indices, int sortingLayer, int order,
                             float depth, std::shared_ptr<const SpriteImage> image,
                             float rasterScale) {
  // Checked before push(), so a mesh without a single triangle leaves no item behind.
  if (discarding_ || vertices.empty() || indices.size() < 3) return;
  Item& item = push(Kind::Mesh, Space::World);
  item.sortingLayer = sortingLayer;
  item.order = order;
  item.depth = depth;
  item.image = std::move(image);
  item.rasterScale = rasterScale;
  addMesh(vertices, indices, item);
}

void RenderQueue::submitScreenQuad(const Vec2 (&corners)[4], const Color& color,
                                   std::shared_ptr<const SpriteImage> image, Rect uv,
                                   float rasterScale) {
  if (discarding_) return;
  Item& item = push(Kind::Quad, Space::Screen);
  std::copy(std::begin(corners), std::end(corners), item.corners);
  item.color = color;
  item.image = std::move(image);
  item.uv = uv;
  item.rasterScale = rasterScale;
}

void RenderQueue::submitScreenMesh(std::span<const DrawVertex> vertices,
                                   std::span<const uint32_t> indices,
                                   std::shared_ptr<const SpriteImage> image, float rasterScale) {
  if (discarding_ || vertices.empty() || indices.size() < 3) return;
  Item& item = push(Kind::Mesh, Space::Screen);
  item.image = std::move(image);
  item.rasterScale = rasterScale;
  addMesh(vertices, indices, item);
}

void RenderQueue::submitScreenText(const Vec2 (&corners)[4], std::string text, int pixelSize,
                                   bool bold, const Color& color) {
  if (discarding_ || text.empty() || pixelSize <= 0) return;
  Item& item = push(Kind::Text, Space::Screen);
  std::copy(std::begin(corners), std::end(corners), item.corners);
  // The string's position is taken before it is appended, so it equals the index the string will
  // have.
  item.text = static_cast<uint32_t>(texts_.size());
  texts_.push_back(std::move(text));
  item.pixelSize = pixelSize;
  item.bold = bold;
  item.color = color;
}

void RenderQueue::setClip(const Rect& screenRect) {
  clipped_ = true;
  clip_ = screenRect;
}

void RenderQueue::sort() {
  // World first, in painting order; the interface after it in submission order.
  const auto firstScreen = std::stable_partition(
      items_.begin(), items_.end(), [](const Item& i) { return i.space == Space::World; });
  std::sort(items_.begin(), firstScreen, paintsBefore);
}

// Items hold positions in the other arrays, so all of them are emptied together. Resetting the
// group and clip keeps them from leaking into the next frame.
void RenderQueue::clear() {
  items_.clear();
  vertices_.clear();
  indices_.clear();
  texts_.clear();
  group_ = {};
  clipped_ = false;
}

}  // namespace engine
