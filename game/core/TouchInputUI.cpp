/*
 * Passes the pad's operations on to the event hub, which raises the matching input events; without
 * a hub nothing is raised.
 */
#include "game/core/TouchInputUI.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/EventManager.h"

namespace pondaro {

void TouchInputUI::Idle() {
  if (EventManager* hub = EventManager::main.get()) hub->InputUp();
}

void TouchInputUI::Tap() {
  if (EventManager* hub = EventManager::main.get()) hub->InputTap();
}

void TouchInputUI::HoldDown() {
  if (engine::LineRenderer* l = line.get()) l->setEnabled(true);
  if (EventManager* hub = EventManager::main.get()) {
    hub->InputHold();
    // The swipe is raised after the hold, so a listener that hides something on hold can show it
    // again.
    hub->InputHoldSwipe();
  }
}

ENGINE_REGISTER_COMPONENT(TouchInputUI, "TouchInputUI") {
  b.op("Idle", &TouchInputUI::Idle);
  b.op("Tap", &TouchInputUI::Tap);
  b.op("HoldDown", &TouchInputUI::HoldDown);
}

}  // namespace pondaro
