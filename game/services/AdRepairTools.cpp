/*
 * Repairs through the authored _toolSelector, or through ToolSelector::main when none is set;
 * ReportShown runs even when there is neither.
 */
#include "game/services/AdRepairTools.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

void AdRepairTools::Reward() {
  ToolSelector* selector = _toolSelector ? _toolSelector.get() : ToolSelector::main.get();
  if (selector != nullptr) selector->RepairTool();
  ReportShown();
}

ENGINE_REGISTER_COMPONENT(AdRepairTools, "AdRepairTools") {}

}  // namespace pondaro
