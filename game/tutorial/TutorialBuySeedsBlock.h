#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/ToolClass.h"
#include "game/screens/SeedSelector.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

// The numbered series' seed lesson: the hand points at the seed selector, then at the seed
// store's first offer, which the player pays for with the coins of the sold grass.
class TutorialBuySeedsBlock : public TutorialBlock {
 public:
  engine::AssetRef<ToolClass> tool;
  engine::Ref<TutorialBlock> nextBlock;
  engine::Ref<engine::GameObject> seedsPopup;
  engine::Ref<SeedSelector> seedsSelector;
  engine::Ref<engine::Button> firstButton;

  template <class V>
  void fields(V& v) {
    v("tool", tool);
    v("nextBlock", nextBlock);
  }

  void OnTrigger() override;
  void OnPurchaseSeed();

 private:
  engine::Routine PointAtSelector();
  engine::Routine PointAtOffer();
  void Purchased(engine::Button&) { OnPurchaseSeed(); }
};

}  // namespace pondaro
