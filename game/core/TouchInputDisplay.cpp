/*
 * Draws a line along a moved hold and hides it when the hold ends. After start subscribes to the
 * event hub, swipe events call MoveTarget, while release, a still hold and an opened menu call
 * Idle.
 */
#include "game/core/TouchInputDisplay.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/EventManager.h"
#include "game/core/InputControl.h"

namespace pondaro {

void TouchInputDisplay::start() {
  Idle();
  if (EventManager* hub = EventManager::main.get()) {
    hub->onInputHoldSwipe.add(this, &TouchInputDisplay::MoveTarget);
    hub->onInputUp.add(this, &TouchInputDisplay::Idle);
    hub->onInputHold.add(this, &TouchInputDisplay::Idle);
    hub->onMenuOn.add(this, &TouchInputDisplay::Idle);
  }
}

void TouchInputDisplay::MoveTarget() {
  engine::LineRenderer* l = line.get();
  if (l == nullptr) return;
  // The points below are world positions, so the line must not read them as relative to its own
  // transform. Both ends are converted again on each call.
  l->worldSpace = true;
  l->points = {InputControl::ScreenToWorld(InputControl::swipeStart).xy(),
               InputControl::ScreenToWorld(InputControl::swipeNow).xy()};
  l->setEnabled(true);
}

void TouchInputDisplay::Idle() {
  if (engine::LineRenderer* l = line.get()) l->setEnabled(false);
}

ENGINE_REGISTER_COMPONENT(TouchInputDisplay, "TouchInputDisplay") {
  b.op("MoveTarget", &TouchInputDisplay::MoveTarget);
  b.op("Idle", &TouchInputDisplay::Idle);
}

}  // namespace pondaro
