/*
 * Gives the tutorial lessons their view of the farm and their switches over it. The queries read
 * the current world and the farmer anew on each call and keep no state here. Helpers that go
 * through the farmer, camera, farm or tutorial manager do nothing or return an empty answer when
 * it is absent, while those that search the scene need a current world.
 */
#include "game/tutorial/LessonWorld.h"

#include "engine/physics/Shape.h"
#include "engine/scene/World.h"
#include "game/core/CameraControl.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/ExchangeObj.h"
#include "game/farm/ObjectPileUp.h"
#include "game/farm/UpgradableControl.h"
#include "game/persistence/FarmManager.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

// The pointers belong to the world, so use them at once and don't keep them across frames in which
// plots may be destroyed.
std::vector<CropControl*> LessonWorld::Plots(CropControl::states state) {
  std::vector<CropControl*> plots;
  for (CropControl* plot : engine::World::current()->findObjectsOfType<CropControl>()) {
    if (plot->state == state) plots.push_back(plot);
  }
  return plots;
}

std::vector<DropItemControl*> LessonWorld::Drops(int id) {
  std::vector<DropItemControl*> drops;
  for (DropItemControl* drop : engine::World::current()->findObjectsOfType<DropItemControl>()) {
    if (drop->id == id) drops.push_back(drop);
  }
  return drops;
}

// Null when there is no farmer or the farmer has no pile; PileCount and PileFull both build on
// this.
ObjectPileUp* LessonWorld::FarmerPile() {
  PlayerControl* farmer = GameManager::farmer.get();
  return farmer != nullptr ? farmer->pile.get() : nullptr;
}

int LessonWorld::PileCount() {
  const ObjectPileUp* pile = FarmerPile();
  return pile != nullptr ? pile->PileCount() : 0;
}

bool LessonWorld::PileFull() {
  const ObjectPileUp* pile = FarmerPile();
  // A missing pile counts as not full, just as PileCount reports it as 0.
  return pile != nullptr && !pile->HasRoom();
}

void LessonWorld::FarmerIdle() {
  if (PlayerControl* farmer = GameManager::farmer.get()) farmer->Idle();
}

void LessonWorld::CameraOnFarmer() {
  CameraControl* camera = CameraControl::main.get();
  PlayerControl* farmer = GameManager::farmer.get();
  if (camera != nullptr && farmer != nullptr) camera->SetTarget(&farmer->gameObject());
}

engine::GameObject* LessonWorld::FarmObject() {
  FarmManager* farm = GameManager::farm.get();
  return farm != nullptr ? &farm->gameObject() : nullptr;
}

// Touches the shapes on the object itself, so physics contact can be switched apart from the
// component's own enabled flag.
void LessonWorld::EnableColliders(engine::GameObject& object, bool enabled) {
  for (engine::Shape* shape : object.getComponents<engine::Shape>()) shape->setEnabled(enabled);
}

void LessonWorld::EnableBins(bool enabled) {
  // The `true` includes switched-off bins; without it, bins disabled by an earlier call could not
  // be found and enabled again.
  for (ExchangeObj* bin : engine::World::current()->findObjectsOfType<ExchangeObj>(true)) {
    bin->setEnabled(enabled);
    EnableColliders(bin->gameObject(), enabled);
  }
}

void LessonWorld::FreeFirstRepair() {
  engine::GameObject* house = engine::World::current()->find(kHouse);
  UpgradableControl* building =
      house != nullptr ? house->getComponent<UpgradableControl>() : nullptr;
  if (building == nullptr) return;
  building->setEnabled(true);
  // Index 1 exists only with two or more configs, hence the size check. The building is enabled
  // either way, and the price stays 0 in this building's configs afterwards.
  if (building->configs.size() > 1) building->configs[1].cost = 0;
}

void LessonWorld::EnableUpgradables() {
  // Switched-off components are found too, but only those of buildings in the scene's play.
  for (UpgradableControl* building :
       engine::World::current()->findObjectsOfType<UpgradableControl>(true)) {
    if (building->gameObject().activeInHierarchy()) building->setEnabled(true);
  }
}

void LessonWorld::RecordListed(const std::vector<int>& indexes) {
  TutorialManager* manager = TutorialManager::main.get();
  if (manager == nullptr) return;
  const auto& blocks = manager->TutorialBlocks();
  for (const int i : indexes) {
    // Indexes outside the list are skipped: with 3 blocks, {0, 2, 9} finishes blocks 0 and 2. The
    // sign is tested before the cast because a negative int would turn into a huge size_t.
    if (i >= 0 && size_t(i) < blocks.size()) manager->Finish(blocks[size_t(i)].get());
  }
}

}  // namespace pondaro
