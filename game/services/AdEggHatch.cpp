/*
 * Listens to the egg's onBirthReady while enabled and switches itself off on that notice. The
 * reward closes the "ToolAction" popup if there is one, hatches the egg and then calls
 * ReportShown.
 */
#include "game/services/AdEggHatch.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/screens/PopupClass.h"

namespace pondaro {

void AdEggHatch::onEnable() {
  RewardedAdsButton::onEnable();
  // An egg on the same object takes the place of an authored one.
  if (SpawnEgg* egg = getComponent<SpawnEgg>()) spawnEgg = egg;
  if (SpawnEgg* egg = spawnEgg.get()) egg->onBirthReady.add(this, &AdEggHatch::OnBirthReady);
}

void AdEggHatch::onDisable() {
  if (SpawnEgg* egg = spawnEgg.get()) egg->onBirthReady.remove(this, &AdEggHatch::OnBirthReady);
}

void AdEggHatch::OnBirthReady() { setEnabled(false); }

void AdEggHatch::Reward() {
  const auto popup = PopupClass::pops.find("ToolAction");
  if (popup != PopupClass::pops.end() && popup->second) popup->second->OffMenu();
  if (SpawnEgg* egg = spawnEgg.get()) egg->HatchBFD();
  ReportShown();
}

ENGINE_REGISTER_COMPONENT(AdEggHatch, "AdEggHatch") {}

}  // namespace pondaro
