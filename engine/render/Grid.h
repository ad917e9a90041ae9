#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Vec2Int.h"
#include "engine/scene/Component.h"

namespace engine {

// The farm's cells on its object's plane: cell (0, 0) has its lower-left corner at `origin` (in the
// object's local units), cells are `cellSize` apart. Conversions go through the object's transform.
class Grid : public Component {
 public:
  template <class V>
  void fields(V& v) {
    v("cellSize", cellSize);
    v("origin", origin);
  }

  Vec2 cellSize{1, 1};
  Vec2 origin;

  // The cell that contains a world point (a point on a cell's lower or left edge belongs to it).
  Vec2Int worldToCell(const Vec3& world) const;
  // The cell's lower-left corner in the world.
  Vec3 cellToWorld(Vec2Int cell) const;
  Vec3 cellCenterWorld(Vec2Int cell) const;
  // The same in the grid's local units.
  Vec2Int localToCell(Vec2 local) const;
  Vec2 cellToLocal(Vec2Int cell) const;
  // A world point moved to the centre of its cell.
  Vec3 snap(const Vec3& world) const { return cellCenterWorld(worldToCell(world)); }
};

}  // namespace engine
