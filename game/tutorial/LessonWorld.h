#pragma once

#include <vector>

#include "engine/scene/GameObject.h"
#include "game/farm/CropControl.h"

namespace pondaro {

class DropItemControl;
class ObjectPileUp;
class TutorialBlock;

// What the lessons look up in the farm at the moment of a step: plots, drops, the farmer's pile,
// bins and buildings.
class LessonWorld {
 public:
  static constexpr int kGrassDropId = 1;
  static constexpr int kCarrotDropId = 2;
  static constexpr const char* kHouse = "FarmHouse";

  static std::vector<CropControl*> Plots(CropControl::states state);
  // Drops lying in the scene (the switched-off idle ones are not).
  static std::vector<DropItemControl*> Drops(int id);
  static int DropCount(int id) { return int(Drops(id).size()); }
  // The pile the farmer carries, or null.
  static ObjectPileUp* FarmerPile();
  // How many drops the farmer carries (0 without a pile).
  static int PileCount();
  // Whether the farmer's pile takes no more drops.
  static bool PileFull();
  static void FarmerIdle();
  // The camera follows the farmer again.
  static void CameraOnFarmer();
  // The game manager's farm object, or null.
  static engine::GameObject* FarmObject();
  // Every exchange bin's component and its own colliders (not its pile's).
  static void EnableBins(bool enabled);
  // The colliders on the object itself.
  static void EnableColliders(engine::GameObject& object, bool enabled);
  // Switches on the farm house, whose first repair the lessons give for free.
  static void FreeFirstRepair();
  // Switches on every upgradable building in the scene (they start off in the tutorial).
  static void EnableUpgradables();
  // Records as done the listed blocks at `indexes` that the list has.
  static void RecordListed(const std::vector<int>& indexes);
};

}  // namespace pondaro
