#include "game/services/AdReroll.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

void AdReroll::Reward() {
  CallOnObject(_petPopup.get(), "PetPopup", "Reroll");
  ReportShown();
}

ENGINE_REGISTER_COMPONENT(AdReroll, "AdReroll") {}

}  // namespace pondaro
