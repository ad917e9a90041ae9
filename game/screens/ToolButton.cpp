/*
 * Hands the button's tool to the ToolSelector, which makes it current and passes it to the farmer;
 * without a selector only the log line is written.
 */
#include "game/screens/ToolButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/screens/ToolSelector.h"

namespace pondaro {

void ToolButton::SetTool() {
  engine::log::info("toolSet: " + ToolSelector::ToolName(tool.get()));
  if (ToolSelector* selector = ToolSelector::main.get()) selector->SetTool(tool.get());
}

ENGINE_REGISTER_COMPONENT(ToolButton, "ToolButton") { b.op("SetTool", &ToolButton::SetTool); }

}  // namespace pondaro
