/*
 * Applies the dropping's tool to each crop plot it touches and removes the drop when its uses run
 * out.
 */
#include "game/farm/PoopControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/farm/CropControl.h"
#include "game/farm/DropItemControl.h"

namespace pondaro {

void PoopControl::onTriggerEnter(const engine::Contact& contact) {
  engine::GameObject* other = contact.otherObject;
  CropControl* plot = other ? other->getComponentInParent<CropControl>() : nullptr;
  ToolClass* tool = checkTool.get();
  if (plot == nullptr || tool == nullptr) return;
  cropObj = plot;
  // Only a state change the plot accepts costs a use, so a refused contact leaves value as it was.
  if (plot->ChangeState(tool)) value -= 1;
  if (value > 0) return;
  if (DropItemControl* drop = getComponent<DropItemControl>()) drop->KillItem();
}

ENGINE_REGISTER_COMPONENT(PoopControl, "PoopControl") {}

}  // namespace pondaro
