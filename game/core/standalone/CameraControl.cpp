/*
 * Holds the shared reference, which awake points at the latest camera, and registers the
 * operations that can be called by name.
 */
#include "game/core/standalone/CameraControl.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro::standalone {

engine::Ref<CameraControl> CameraControl::main;

ENGINE_REGISTER_COMPONENT(CameraControl, "Pondaro.CameraControl") {
  b.op("PrevTarget", &CameraControl::PrevTarget);
  b.op<float>("NewZoom", &CameraControl::NewZoom);
  b.op("ResetZoom", &CameraControl::ResetZoom);
}

}  // namespace pondaro::standalone
