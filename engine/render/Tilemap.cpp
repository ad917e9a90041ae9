/*
 * Stores tiles as a flat list of cell and palette index, and submits a sprite for each drawable
 * one when collect() runs. Placement comes from the Grid when there is one, and cells outside the
 * main camera's view are skipped. Edits change only the list, which collect() reads afresh on each
 * call.
 */
#include "engine/render/Tilemap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Tilemap, "Tilemap") {}

Grid* Tilemap::grid() const { return gameObject().getComponentInParent<Grid>(); }

int Tilemap::tileAt(Vec2Int cell) const {
  // A linear scan where the first match wins, as in setTile(), so the cost of either call grows
  // with the number of tiles.
  for (const TileEntry& t : tiles) {
    if (t.x == cell.x && t.y == cell.y) return t.tile;
  }
  return -1;
}

void Tilemap::setTile(Vec2Int cell, int tile) {
  auto it = std::find_if(tiles.begin(), tiles.end(),
                         [&](const TileEntry& t) { return t.x == cell.x && t.y == cell.y; });
  if (tile < 0) {
    if (it != tiles.end()) tiles.erase(it);
  } else if (it != tiles.end()) {
    it->tile = tile;
  } else {
    tiles.push_back({cell.x, cell.y, tile});
  }
}

void Tilemap::clearAllTiles() { tiles.clear(); }

void Tilemap::onEnable() { registerDrawable(world()); }
void Tilemap::onDisable() { unregisterDrawable(world()); }

void Tilemap::collect(RenderQueue& queue) {
  if (color.a <= 0 || tiles.empty()) return;
  const Grid* g = grid();
  // With a grid, its transform places the tiles and the tilemap's own is not consulted. Without
  // one, cells are 1x1 from a zero origin under the tilemap's transform.
  const Transform& t = g != nullptr ? g->transform() : transform();
  const Vec2 cell = g != nullptr ? g->cellSize : Vec2{1, 1};
  const Vec2 origin = g != nullptr ? g->origin : Vec2{};
  const Vec3 scale = t.lossyScale();
  const float angle = t.angle();
  const Camera* camera = Camera::main();
  // With no camera the view is so large that culling lets ordinary positions through.
  const Rect view = camera != nullptr ? camera->viewRect() : Rect(-1e30f, -1e30f, 2e30f, 2e30f);
  // The longer side of a cell serves as a radius around its centre. That covers any rotation: a
  // 1x1 cell turned 45 degrees reaches only about 0.71.
  const float reach = std::max(std::abs(cell.x * scale.x), std::abs(cell.y * scale.y));
  const int layer = sortingLayerId(sortingLayerName);
  queue.setGroup(SortingGroup::keyFor(gameObject()));
  for (const TileEntry& e : tiles) {
    if (e.tile < 0 || e.tile >= static_cast<int>(palette.size())) continue;
    auto sprite = palette[static_cast<size_t>(e.tile)].shared();
    if (!sprite) continue;
    // The half cell moves from the cell's corner to its centre: cell (2, 0) of size 1x1 at origin
    // 0 gives (2.5, 0.5).
    const Vec2 local = origin + Vec2(e.x * cell.x, e.y * cell.y) + cell * 0.5f;
    const Vec3 center = t.transformPoint(local);
    if (center.x + reach < view.xMin() || center.x - reach > view.xMax() ||
        center.y + reach < view.yMin() || center.y - reach > view.yMax()) {
      continue;
    }
    // The sprite stretched over its cell, whatever its pivot.
    const Vec2 size = sprite->size();
    SpriteDrawRequest r;
    // A sprite 2 wide on a cell 1 wide at scale 3 gets 1.5, and so is drawn 3 wide.
    r.scale = {cell.x * scale.x / size.x, cell.y * scale.y / size.y};
    const Vec2 pivotOffset{(0.5f - sprite->pivot().x) * size.x * r.scale.x,
                           (0.5f - sprite->pivot().y) * size.y * r.scale.y};
    const float a = angle * 3.14159265358979f / 180.0f;
    // The request's position is where the pivot lands, so the rotated offset from pivot to sprite
    // centre is taken off. With pivot (0, 0), a 1x1 cell and no rotation, that is the centre minus
    // (0.5, 0.5).
    r.position = {center.x - (pivotOffset.x * std::cos(a) - pivotOffset.y * std::sin(a)),
                  center.y - (pivotOffset.x * std::sin(a) + pivotOffset.y * std::cos(a))};
    r.sprite = std::move(sprite);
    r.angle = angle;
    r.color = color;
    r.sortingLayer = layer;
    r.order = order;
    r.depth = center.z;
    queue.submitSprite(r);
  }
  queue.clearGroup();
}

}  // namespace engine
