/*
 * Runs two routines side by side: one points at the seed selector after a short pause, the other
 * waits for the seed store to open and then points at its first offer. Tapping that offer closes
 * the store, starts the next lesson and records this one.
 */
#include "game/tutorial/TutorialBuySeedsBlock.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/screens/PopupClass.h"
#include "game/services/AnalyticsManager.h"

namespace pondaro {

void TutorialBuySeedsBlock::OnTrigger() {
  TutorialBlock::OnTrigger();
  GameManager::SetState(GameManager::gamestate::Tutorial);
  seedsPopup = SeedsPopup();
  startRoutine(PointAtSelector());
  // Started together with the first routine, so the opening store is watched for during that
  // routine's pause too.
  startRoutine(PointAtOffer());
}

engine::Routine TutorialBuySeedsBlock::PointAtSelector() {
  co_await engine::wait::seconds(0.5f);
  seedsSelector = SeedSelector::main.get();
  TapListener("TapSeedsSelector");
  ShowOverlay(true);
  PointAt(TutorialCanvas::HandType::Down, SeedSelectorObject(), 200);
}

engine::Routine TutorialBuySeedsBlock::PointAtOffer() {
  co_await PopupWait(seedsPopup.get());
  AnalyticsManager::SendAnalytic("OpenedSeedsPopup");
  // An empty store list has nothing to buy: the lesson stops at the open store.
  firstButton = PointAtFirstOffer(seedsPopup.get());
  if (engine::Button* button = firstButton.get())
    button->clicked.add(this, &TutorialBuySeedsBlock::Purchased);
}

void TutorialBuySeedsBlock::OnPurchaseSeed() {
  // Unhooked first, so a further tap on the offer can't finish the lesson twice.
  if (engine::Button* button = firstButton.get())
    button->clicked.remove(this, &TutorialBuySeedsBlock::Purchased);
  CloseSeedStore();
  StartNext(nextBlock.get());
  RecordDone();
}

ENGINE_REGISTER_COMPONENT(TutorialBuySeedsBlock, "TutorialBuySeedsBlock") {
  b.op("OnPurchaseSeed", &TutorialBuySeedsBlock::OnPurchaseSeed);
}

}  // namespace pondaro
