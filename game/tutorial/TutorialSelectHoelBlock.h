#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/ItemObj.h"
#include "game/core/ToolClass.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

class StoreControl;

// The numbered series' planting lesson: the plow is chosen and the player plants the seeds of
// the seed store's first offer until none are left.
class TutorialSelectHoelBlock : public TutorialBlock {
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

  void OnTrigger() override;

 private:
  engine::Routine Run();
  // The player's count of the lesson's seeds (0 without them).
  int Seeds() const;
};

}  // namespace pondaro
