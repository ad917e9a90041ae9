#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/ToolClass.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

// What the harvest lessons of both series share: the watering can, then the basket, and the bin
// "Bin" that buys the carrots.
class HarvestLesson : public TutorialBlock {
 public:
  engine::AssetRef<ToolClass> tool;
  engine::AssetRef<ToolClass> toolBasket;
  engine::Ref<TutorialBlock> nextBlock;

  static constexpr const char* kBin = "Bin";

  template <class V>
  void fields(V& v) {
    v("tool", tool);
    v("toolBasket", toolBasket);
    v("nextBlock", nextBlock);
  }
};

}  // namespace pondaro
