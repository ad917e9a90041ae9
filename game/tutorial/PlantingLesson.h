#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/ItemObj.h"
#include "game/core/ToolClass.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

class StoreControl;

// What the planting lessons of both series share: the plow to choose, the lesson after, and the
// seeds they plant, those of the seed store's first offer.
class PlantingLesson : public TutorialBlock {
 public:
  engine::AssetRef<ToolClass> tool;
  engine::Ref<TutorialBlock> nextBlock;
  engine::AssetRef<ItemObj> initSeeds;
  engine::Ref<StoreControl> store;

  template <class V>
  void fields(V& v) {
    v("tool", tool);
    v("nextBlock", nextBlock);
  }

 protected:
  // `store` := the seed store's, `initSeeds` := its first offer's item (when it has offers).
  void FindSeedStore();
};

}  // namespace pondaro
