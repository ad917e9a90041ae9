/*
 * Answers a press by invoking the call list, then raising the event for code-added entries.
 */
#include "engine/ui/PointerTrigger.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

void PointerTrigger::onPointerDown(const PointerEventData&) {
  pointerDown.invoke();
  pointerDownEntries.raise();
}

ENGINE_REGISTER_COMPONENT(PointerTrigger, "PointerTrigger") {}

}  // namespace engine
