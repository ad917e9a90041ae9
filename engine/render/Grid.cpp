/*
 * Converts between world points and cell indices in two steps: the object's transform to or from
 * its local plane, then origin and cell size.
 */
#include "engine/render/Grid.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Grid, "Grid") {}

Vec2Int Grid::localToCell(Vec2 local) const {
  const float w = cellSize.x != 0 ? cellSize.x : 1, h = cellSize.y != 0 ? cellSize.y : 1;
  // floor keeps -0.5 in cell -1, and the small bias puts a point that rounding left at 2.999999 in
  // cell 3.
  return {static_cast<int>(std::floor((local.x - origin.x) / w + 1e-5f)),
          static_cast<int>(std::floor((local.y - origin.y) / h + 1e-5f))};
}

Vec2 Grid::cellToLocal(Vec2Int cell) const {
  return {origin.x + cell.x * cellSize.x, origin.y + cell.y * cellSize.y};
}

Vec2Int Grid::worldToCell(const Vec3& world) const {
  return localToCell(transform().inverseTransformPoint(world).xy());
}

Vec3 Grid::cellToWorld(Vec2Int cell) const { return transform().transformPoint(cellToLocal(cell)); }

Vec3 Grid::cellCenterWorld(Vec2Int cell) const {
  return transform().transformPoint(cellToLocal(cell) + cellSize * 0.5f);
}

}  // namespace engine
