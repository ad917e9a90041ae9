#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/ItemObj.h"
#include "game/core/ToolClass.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

class CropControl;
class StoreControl;

// The main series' planting lesson: the plow is chosen and the compass leads the farmer from one
// plowed plot to the next until three carrots are planted.
class TutorialPlantBlock2 : public TutorialBlock {
 public:
  engine::AssetRef<ToolClass> tool;
  engine::Ref<TutorialBlock> nextBlock;
  engine::AssetRef<ItemObj> initSeeds;
  engine::Ref<StoreControl> store;

  static constexpr int kCarrotCropId = 1;
  static constexpr int kEnoughCarrots = 3;

  template <class V>
  void fields(V& v) {
    v("tool", tool);
    v("nextBlock", nextBlock);
  }

  void OnTrigger() override;

 private:
  engine::Routine Run();
  void FindSeedStore();
  void GiveSeeds();
  static int CarrotPlots();
  // Drops the planted plots from `plots` and guides to the first left; true when one was dropped.
  static bool DropPlanted(std::vector<CropControl*>& plots);
};

}  // namespace pondaro
