/*
 * Opens the exit pop-up when the farmer walks into the trigger, once the tutorial is finished.
 */
#include "game/core/MenuTrigger.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/PlayerControl.h"
#include "game/screens/MenuManager.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

void MenuTrigger::onTriggerEnter(const engine::Contact& c) {
  const TutorialManager* tutorial = TutorialManager::main.get();
  // A missing tutorial manager counts as unfinished, so the pop-up stays closed.
  if (tutorial == nullptr || !tutorial->tutorialFinished) return;
  if (c.otherObject == nullptr || c.otherObject->getComponent<PlayerControl>() == nullptr) return;
  MenuManager::MenuCall("ExitPopUp", "Enter");
}

ENGINE_REGISTER_COMPONENT(MenuTrigger, "MenuTrigger") {}

}  // namespace pondaro
