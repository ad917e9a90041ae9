/*
 * Connects input events of the event hub to one configurable action. At start InvokeEventToCall is
 * added to each event chosen in callEvents, and from then on raising one of them invokes
 * eventCalled.
 */
#include "game/farm/EventActionCaller.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/EventManager.h"

namespace pondaro {

namespace {

engine::Event<>* EventOf(EventManager& hub, EventActionCaller::EventTrigger trigger) {
  using T = EventActionCaller::EventTrigger;
  switch (trigger) {
    case T::InputUp:
      return &hub.onInputUp;
    case T::InputTap:
      return &hub.onInputTap;
    case T::InputHold:
      return &hub.onInputHold;
    case T::InputHoldUp:
      return &hub.onInputHoldUp;
    case T::InputDown:
      return &hub.onInputDown;
    case T::InputHoldSwipe:
      return &hub.onInputHoldSwipe;
  }
  // A value outside the enum gives null, which start skips.
  return nullptr;
}

}  // namespace

void EventActionCaller::start() {
  EventManager* hub = EventManager::main.get();
  // Without a hub at this moment nothing is subscribed, and start does not try again.
  if (hub == nullptr) return;
  for (EventTrigger trigger : callEvents) {
    if (engine::Event<>* event = EventOf(*hub, trigger)) {
      event->add(this, &EventActionCaller::InvokeEventToCall);
    }
  }
}

void EventActionCaller::InvokeEventToCall() { eventCalled.invoke(); }

ENGINE_REGISTER_COMPONENT(EventActionCaller, "EventActionCaller") {
  b.op("InvokeEventToCall", &EventActionCaller::InvokeEventToCall);
}

}  // namespace pondaro
