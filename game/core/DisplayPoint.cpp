/*
 * Switches a marker on or off by comparing tool kinds, once at start and again whenever the hub
 * reports a tool change.
 */
#include "game/core/DisplayPoint.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/EventManager.h"
#include "game/screens/ToolSelector.h"

namespace pondaro {

void DisplayPoint::start() {
  ToolCheck();
  if (EventManager* hub = EventManager::main.get())
    hub->onToolChange.add(this, &DisplayPoint::ToolCheck);
}

void DisplayPoint::ToolCheck() {
  engine::GameObject* shown = display.get();
  // A marker of kind non keeps whatever visibility it has; others are hidden when there is no
  // current tool.
  if (shown == nullptr || ToolType == ToolClass::tools::non) return;
  const ToolClass* current = ToolSelector::currentTool;
  shown->setActive(current != nullptr && current->toolType == ToolType);
}

ENGINE_REGISTER_COMPONENT(DisplayPoint, "DisplayPoint") {
  b.op("ToolCheck", &DisplayPoint::ToolCheck);
}

}  // namespace pondaro
