/*
 * Keeps an arrow above its owner, turned toward a target. Enable creates the arrow and sets the
 * target, update places and turns it each frame, and Disable destroys it.
 */
#include "game/farm/CompassController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace pondaro {

void CompassController::Enable(engine::GameObject* newTarget) {
  // An arrow that already exists is kept, so calling Enable again only changes the target.
  if (!compass) {
    if (const engine::GameObject* arrow = prefabCompass.get()) {
      compass = world().instantiate(*arrow);
      compass->setActive(true);
    }
  }
  target = newTarget;
  isEnabled = true;
}

void CompassController::Disable() {
  if (engine::GameObject* arrow = compass.get()) world().destroy(arrow);
  compass.reset();
  isEnabled = false;
}

void CompassController::update() {
  engine::GameObject* arrow = compass.get();
  if (!isEnabled || arrow == nullptr) return;
  const engine::GameObject* goal = target.get();
  // A target that has gone away takes the arrow with it.
  if (goal == nullptr) {
    Disable();
    return;
  }
  const engine::Vec3 from = transform().position();
  const engine::Vec3 to = goal->transform().position();
  arrow->transform().setPosition(from + engine::Vec3(0, kHeight, 0));
  // A target 3 to the right and 3 up gives 45 degrees, so the arrow's art has to point right at
  // angle zero.
  arrow->transform().setAngle(std::atan2(to.y - from.y, to.x - from.x) * engine::mathf::Rad2Deg);
}

ENGINE_REGISTER_COMPONENT(CompassController, "CompassController") {
  b.op("Enable", &CompassController::Enable);
  b.op("Disable", &CompassController::Disable);
}

}  // namespace pondaro
