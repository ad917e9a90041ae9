#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/ToolClass.h"
#include "game/tutorial/HarvestLesson.h"

namespace pondaro {

class CropControl;

// The main series' watering lesson: the can waters every growing plot, the basket picks up the
// carrots and the bin called "Bin" buys them. Grass and wild drops cannot be picked up meanwhile,
// and the other bins stay shut.
class TutorialWateringBlock2 : public HarvestLesson {
 public:
  std::vector<engine::Ref<CropControl>> targetCrops;

  static constexpr int kWildDropId = 18;

  void OnTrigger() override;

 private:
  engine::Routine Run();
  engine::Routine ChooseCan();
  engine::Routine Water();
  engine::Routine PickUp();
  engine::Routine Sell();
  // With nothing to water, the carrot steps count as done and the world is given back.
  void EndWithoutPlots();
  // Drops the watered plots and guides to the first left; true when one was dropped.
  bool DropWatered();
  static bool CarriesCarrots();
  // Grass and wild drops cannot (frozen) or can again be picked up.
  static void FreezeDrops(bool frozen);
  static void EnableBins(bool enabled);
  static void HideHand();
};

}  // namespace pondaro
