/*
 * Keeps a single joystick knob and limits how far it moves, with a reach that scales with the
 * screen width.
 */
#include "game/core/JoystickMove.h"

#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace pondaro {

engine::Ref<JoystickMove> JoystickMove::instance;

void JoystickMove::awake() {
  if (instance && instance.get() != this) {
    world().destroy(this);
    return;
  }
  instance = this;
  // The knob may be placed before it first becomes active.
  r = R * (static_cast<float>(engine::Screen::width()) / 960.0f);
}

void JoystickMove::onDestroy() {
  // A duplicate destroyed by awake must not clear the surviving knob's reference.
  if (instance.get() == this) instance.reset();
}

void JoystickMove::start() { r = R * (static_cast<float>(engine::Screen::width()) / 960.0f); }

void JoystickMove::MoveKnob(engine::Vec3 p) {
  if (const engine::Transform* parent = transform().parent()) {
    const engine::Vec3 center = parent->position();
    const engine::Vec3 offset = p - center;
    // On a screen 1920 wide r is 90 * 2 = 180, so a point 300 to the right lands at 180.
    if (offset.magnitude() > r) p = center + offset.normalized() * r;
  }
  transform().setPosition(p);
  h = p.x - centerPos.x;
  v = p.y - centerPos.y;
}

ENGINE_REGISTER_COMPONENT(JoystickMove, "JoystickMove") {}

}  // namespace pondaro
