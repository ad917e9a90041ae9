/*
 * Snaps the direct children to their grid cells at start and again on every update, doing nothing
 * without a grid.
 */
#include "game/farm/SnapToGrid.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace pondaro {

void SnapToGrid::Snap() {
  const engine::Grid* cells = snapGrid.get();
  if (cells == nullptr) return;
  for (engine::Transform* child : transform().children()) {
    const engine::Vec3 at = cells->cellToWorld(cells->worldToCell(child->position()));
    // Children already in place are not written to again.
    if (at != child->position()) child->setPosition(at);
  }
}

ENGINE_REGISTER_COMPONENT(SnapToGrid, "SnapToGrid") { b.op("Snap", &SnapToGrid::Snap); }

}  // namespace pondaro
