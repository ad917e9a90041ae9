#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/math/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"
#include "engine/render/Vec2Int.h"
#include "engine/scene/Component.h"

namespace engine {

class Grid;

// One authored tile: a cell and an index into the palette.
struct TileEntry {
  int x = 0, y = 0;
  int tile = 0;
  template <class V>
  void fields(V& v) {
    v("x", x);
    v("y", y);
    v("tile", tile);
  }
};

// Sprites laid on the cells of the Grid on its object or the nearest one above it; each tile's
// sprite is stretched over its cell. Only the cells in the main camera's view are drawn.
class Tilemap : public Component, public Drawable {
 public:
  template <class V>
  void fields(V& v) {
    v("palette", palette);
    v("tiles", tiles);
    v("color", color);
    v("sortingLayer", sortingLayerName);
    v("order", order);
  }

  std::vector<AssetRef<Sprite>> palette;
  std::vector<TileEntry> tiles;
  Color color;
  std::string sortingLayerName = "Default";
  int order = 0;

  Tilemap() = default;
  Tilemap(const Tilemap&) = default;

  // -1 for an empty cell.
  int tileAt(Vec2Int cell) const;
  void setTile(Vec2Int cell, int tile);  // a negative tile empties the cell
  void clearAllTiles();
  int tileCount() const { return static_cast<int>(tiles.size()); }
  Grid* grid() const;

  void collect(RenderQueue& queue) override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
