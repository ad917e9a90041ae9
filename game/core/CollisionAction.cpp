/*
 * Opens the "DressUp" quick menu when an object tagged "Farmer" enters, but not before the
 * tutorial is finished or while the game is in its Menu state. Separately, CallAction turns an
 * action name into rewards spawned beside the farmer.
 */
#include "game/core/CollisionAction.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/screens/MenuManager.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

namespace {

bool tutorialFinished() {
  const TutorialManager* tutorial = TutorialManager::main.get();
  return tutorial != nullptr && tutorial->tutorialFinished;
}

}  // namespace

void CollisionAction::onTriggerEnter(const engine::Contact& c) {
  if (c.otherObject == nullptr || !c.otherObject->compareTag("Farmer")) return;
  if (!tutorialFinished() || GameManager::state == GameManager::gamestate::Menu) return;
  MenuManager::QuickMenuCall("DressUp");
}

void CollisionAction::CallAction(const std::string& action) {
  PlayerControl* farmer = GameManager::farmer.get();
  target = farmer ? &farmer->gameObject() : nullptr;
  const char* prefab = action == "Poop_Ad" ? "PoopAd" : action == "Cloud_Ad" ? "Cloud" : nullptr;
  // An unknown action stops here, so this object stays visible, though target has already been
  // updated.
  if (prefab == nullptr) return;
  GameManager* game = GameManager::main.get();
  if (game != nullptr && farmer != nullptr) {
    engine::Transform& at = farmer->transform();
    // With a value of 0 the loop spawns nothing, yet the object is still hidden below.
    for (int i = 0; i < value; ++i)
      game->SpawnObj(game->GetSpawn(prefab), at.parent(), at.position());
  }
  gameObject().setActive(false);
}

ENGINE_REGISTER_COMPONENT(CollisionAction, "CollisionAction") {
  b.op("CallAction", &CollisionAction::CallAction);
}

}  // namespace pondaro
