#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/ItemObj.h"
#include "game/core/ToolClass.h"
#include "game/tutorial/PlantingLesson.h"

namespace pondaro {

class CropControl;

// The main series' planting lesson: the plow is chosen and the compass leads the farmer from one
// plowed plot to the next until three carrots are planted.
class TutorialPlantBlock2 : public PlantingLesson {
 public:
  static constexpr int kCarrotCropId = 1;
  static constexpr int kEnoughCarrots = 3;

  void OnTrigger() override;

 private:
  engine::Routine Run();
  void GiveSeeds();
  static int CarrotPlots();
  // Drops the planted plots from `plots` and guides to the first left; true when one was dropped.
  static bool DropPlanted(std::vector<CropControl*>& plots);
};

}  // namespace pondaro
