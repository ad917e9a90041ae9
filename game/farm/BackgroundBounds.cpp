/*
 * On start, gives the camera a ground sprite as its bounds, looking it up by groundRoute only when
 * no ground is set.
 */
#include "game/farm/BackgroundBounds.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/CameraControl.h"

namespace pondaro {

void BackgroundBounds::start() {
  if (!ground && !groundRoute.empty()) {
    if (engine::GameObject* found = world().find(groundRoute)) {
      ground = found->getComponent<engine::SpriteRenderer>();
    }
  }
  CameraControl* camera = CameraControl::main.get();
  // Without a camera or a ground the camera's bounds stay as they were.
  if (camera != nullptr && ground) camera->SetBoundsToBg(ground.get());
}

ENGINE_REGISTER_COMPONENT(BackgroundBounds, "BackgroundBounds") {}

}  // namespace pondaro
