#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/screens/SeedSelector.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

// The main series' seed lesson: a few coins are granted, the hand points at the seed selector,
// then at the seed store's first offer, and the lesson ends with that purchase.
class BuyingSeedsBlock2 : public TutorialBlock {
 public:
  engine::Ref<TutorialBlock> nextBlock;
  engine::Ref<SeedSelector> seedsSelector;
  engine::Ref<engine::Button> firstButton;

  // The item whose amount pays for the lesson's seeds, and how much of it the lesson grants.
  static constexpr int kCoinsId = 8;
  static constexpr int kGrant = 5;

  template <class V>
  void fields(V& v) {
    v("nextBlock", nextBlock);
  }

  void OnTrigger() override;
  void OnPurchaseSeed();
  void OnPurchased(engine::Button&);

 private:
  engine::Routine PointAtSelector();
  engine::Routine PointAtOffer();
};

}  // namespace pondaro
