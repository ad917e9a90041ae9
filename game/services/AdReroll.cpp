/*
 * Asks the PetPopup on the authored object for a reroll; without that object or component, only
 * ReportShown runs.
 */
#include "game/services/AdReroll.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/PetPopup.h"

namespace pondaro {

void AdReroll::Reward() {
  engine::GameObject* holder = _petPopup.get();
  if (PetPopup* pet = holder != nullptr ? holder->getComponent<PetPopup>() : nullptr) pet->Reroll();
  ReportShown();
}

ENGINE_REGISTER_COMPONENT(AdReroll, "AdReroll") {}

}  // namespace pondaro
