/*
 * Drives the on-screen joystick from the hub's input events. A press places the stick and knob
 * while still hidden, the first swipe shows them, and a release or an opening menu hides them
 * again.
 */
#include "game/core/JoystickController.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/InputControl.h"

namespace pondaro {

void JoystickController::start() {
  // Hidden until a drag; an interface joystick is laid out once before it hides.
  EndDrag();
  if (EventManager* hub = EventManager::main.get()) {
    hub->onInputDown.add(this, &JoystickController::BeginDrag);
    hub->onInputHoldSwipe.add(this, &JoystickController::Drag);
    hub->onInputUp.add(this, &JoystickController::EndDrag);
    hub->onMenuOn.add(this, &JoystickController::EndDrag);
  }
}

engine::Vec3 JoystickController::PointerPosition() const {
  const engine::Vec3 screen = engine::Input::mousePosition();
  const engine::GameObject* stick = joystickObj.get();
  if (stick != nullptr && stick->getComponentInParent<engine::RectTransform>() != nullptr) {
    return {screen.x, screen.y, 0};
  }
  return InputControl::ScreenToWorld(screen);
}

void JoystickController::BeginDrag() {
  if (InputControl::overUI || GameManager::state != GameManager::gamestate::Play) return;
  const engine::Vec3 at = PointerPosition();
  // The stick moves before the knob, because MoveKnob limits the knob to a circle around its
  // parent's current position.
  if (engine::GameObject* stick = joystickObj.get()) stick->transform().setPosition(at);
  if (JoystickMove* knob = joystickMove.get()) {
    // Set before MoveKnob, which measures h and v from it.
    knob->centerPos = at;
    knob->MoveKnob(at);
  }
  beginDrag = true;
}

void JoystickController::Drag() {
  // Swipes without an accepted press are ignored: one that began over the interface, or steering
  // by the axes, which raises no InputDown.
  if (!beginDrag) return;
  if (engine::GameObject* stick = joystickObj.get()) stick->setActive(true);
  if (JoystickMove* knob = joystickMove.get()) knob->MoveKnob(PointerPosition());
}

void JoystickController::EndDrag() {
  if (engine::GameObject* stick = joystickObj.get()) stick->setActive(false);
  beginDrag = false;
}

ENGINE_REGISTER_COMPONENT(JoystickController, "JoystickController") {
  b.op("BeginDrag", &JoystickController::BeginDrag);
  b.op("Drag", &JoystickController::Drag);
  b.op("EndDrag", &JoystickController::EndDrag);
}

}  // namespace pondaro
