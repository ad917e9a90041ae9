/*
 * Switches the addition to the camera's bounds by level and registers the camera's operations,
 * inherited ones included, by name.
 */
#include "game/core/CameraControl.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"

namespace pondaro {

engine::Ref<CameraControl> CameraControl::main;

void CameraControl::UpgradeBounds(int newLevel) {
  level = newLevel;
  // A level outside the list keeps the former addition although `level` changes: with three
  // entries, level 3 leaves boundsOffset as it was.
  if (newLevel >= 0 && static_cast<size_t>(newLevel) < boundsList.size()) {
    boundsOffset = boundsList[static_cast<size_t>(newLevel)];
  }
  engine::log::info("Level bounds " + std::to_string(newLevel));
}

ENGINE_REGISTER_COMPONENT(CameraControl, "CameraControl") {
  b.op("UpgradeBounds", &CameraControl::UpgradeBounds);
  b.op("PrevTarget", &CameraControl::PrevTarget);
  b.op<float>("NewZoom", &CameraControl::NewZoom);
  b.op("ResetZoom", &CameraControl::ResetZoom);
  b.op("SetFollow", &CameraControl::SetFollow);
  b.op("SetDrag", &CameraControl::SetDrag);
  b.op("StopDrag", &CameraControl::StopDrag);
  b.op("SetStop", &CameraControl::SetStop);
}

}  // namespace pondaro
