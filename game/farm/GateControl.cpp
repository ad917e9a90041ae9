/*
 * Carries the farmer from one background area to the next. Touching the gate runs ChangeBG, which
 * saves, stores the gate's object name in GameManager::gateName and leaves SpawnBg to replace the
 * area, either from the wipe's call-back or at once when there is no wipe. The stored name
 * outlives the old area: as a gate in the new one starts, CheckGate compares it with its own name,
 * and a match places the farmer.
 */
#include "game/farm/GateControl.h"

#include "engine/physics/Contact.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/FarmerControl.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/screens/TransitionManager.h"

namespace pondaro {

void GateControl::start() {
  activeLock = false;
  CheckGate();
}

void GateControl::CheckGate() {
  PlayerControl* farmer = GameManager::farmer.get();
  if (gameObject().name() != GameManager::gateName || farmer == nullptr) return;
  const engine::GameObject* point = spawnPoint.get();
  // Without a spawn point the farmer lands at the origin.
  const engine::Vec3 at = point != nullptr ? point->transform().position() : engine::Vec3();
  farmer->transform().setPosition(at);
  farmer->PlaceAt(at.xy());
  farmer->gameObject().setActive(true);
}

void GateControl::onTriggerEnter(const engine::Contact& contact) {
  if (activeLock || contact.otherObject == nullptr) return;
  if (contact.otherObject->getComponent<FarmerControl>() == nullptr) return;
  ChangeBG();
}

void GateControl::ChangeBG() {
  // Set before anything else, so a second touch during the wipe cannot start the change again.
  activeLock = true;
  if (EventManager* hub = EventManager::main.get()) hub->SaveData();
  GameManager::gateName = gameObject().name();
  TransitionManager* wipe = TransitionManager::current.get();
  if (wipe == nullptr) {
    SpawnBg();
    return;
  }
  wipe->Wipe();
  // The call-back removes the current area itself, so the gate sets no separate removal: a slow
  // wipe would otherwise run it on an area already gone.
  engine::Ref<GateControl> self(this);
  wipe->CallBack = [self] {
    if (GateControl* gate = self.get()) gate->SpawnBg();
  };
}

void GateControl::SpawnBg() {
  // Copied first: removing the area can take this gate and its fields with it.
  const std::string next = bgName;
  DestroyParent();
  GameManager* manager = GameManager::main.get();
  const engine::GameObject* prefab = manager != nullptr ? manager->GetSpawn(next) : nullptr;
  if (prefab != nullptr) manager->SpawnObj(prefab, nullptr, engine::Vec3());
}

void GateControl::DestroyParent() {
  engine::GameObject* area = parentObj.get();
  if (area == nullptr) return;
  // Takes the area out of play at once, whenever the destroy itself takes effect.
  area->setActive(false);
  world().destroy(area);
}

ENGINE_REGISTER_COMPONENT(GateControl, "GateControl") {
  b.op("ChangeBG", &GateControl::ChangeBG);
  b.op("SpawnBg", &GateControl::SpawnBg);
  b.op("DestroyParent", &GateControl::DestroyParent);
}

}  // namespace pondaro
