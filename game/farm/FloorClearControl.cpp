/*
 * Sets a material's cut-off from the player's level, one second after start and whenever SetValue
 * is called.
 */
#include "game/farm/FloorClearControl.h"

#include "engine/render/CutoffMesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/farm/UnlockAreaControl.h"

namespace pondaro {

void FloorClearControl::start() {
  if (const engine::Material* m = mat.get()) {
    smothness = m->getFloat(engine::CutoffMesh::kSmoothing, 0);
  }
  invoke("SetValue", 1, [this] { SetValue(); });
}

void FloorClearControl::SetValue() {
  engine::Material* m = mat.get();
  if (m == nullptr) return;
  const float level = static_cast<float>(UnlockAreaControl::PlayerLevel());
  // Level 1 gives just the negative smoothing. With a step of 0.1, level 3 and smoothing 0.05, the
  // cut-off is 0.15.
  m->setFloat(engine::CutoffMesh::kCutoff, cutOffStep * (level - 1) - smothness);
}

ENGINE_REGISTER_COMPONENT(FloorClearControl, "FloorClearControl") {
  b.op("SetValue", &FloorClearControl::SetValue);
}

}  // namespace pondaro
