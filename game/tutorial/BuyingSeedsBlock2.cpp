/*
 * Leads the player through a first seed purchase. OnTrigger starts two routines side by side: one
 * grants coins and points at the seed selector, the other waits for the seed store to open and
 * points at its first offer. A click on that offer ends the lesson and starts nextBlock.
 */
#include "game/tutorial/BuyingSeedsBlock2.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/PopupClass.h"
#include "game/services/AnalyticsManager.h"

namespace pondaro {

void BuyingSeedsBlock2::OnTrigger() {
  TutorialBlock::OnTrigger();
  ShowOverlay(true);
  startRoutine(PointAtSelector());
  startRoutine(PointAtOffer());
}

engine::Routine BuyingSeedsBlock2::PointAtSelector() {
  co_await engine::wait::seconds(0.5f);
  if (UserManager* user = UserManager::main.get()) {
    // The amount is set to kGrant, not raised by it, and saved at once so that the grant survives
    // a restart.
    if (UserManager::Item* coins = user->GetItem(kCoinsId)) coins->SetAmount(kGrant);
    user->SaveData();
  }
  seedsSelector = SeedSelector::main.get();
  TapListener("TapSeedsSelector");
  ShowOverlay(true);
  PointAt(TutorialCanvas::HandType::Down, SeedSelectorObject(), 200);
}

engine::Routine BuyingSeedsBlock2::PointAtOffer() {
  co_await PopupWait(SeedsPopup());
  // An empty store list has nothing to buy: the lesson stops at the open store.
  firstButton = PointAtFirstOffer(SeedsPopup());
  if (engine::Button* button = firstButton.get())
    button->clicked.add(this, &BuyingSeedsBlock2::OnPurchased);
}

void BuyingSeedsBlock2::OnPurchased(engine::Button&) { OnPurchaseSeed(); }

void BuyingSeedsBlock2::OnPurchaseSeed() {
  // The listener goes first, so another click on the same offer cannot finish the lesson twice.
  if (engine::Button* button = firstButton.get())
    button->clicked.remove(this, &BuyingSeedsBlock2::OnPurchased);
  AnalyticsManager::SendAnalytic("PurchasedSeed");
  CloseSeedStore();
  StartNext(nextBlock.get());
  RecordDone();
}

ENGINE_REGISTER_COMPONENT(BuyingSeedsBlock2, "BuyingSeedsBlock2") {
  b.op("OnPurchaseSeed", &BuyingSeedsBlock2::OnPurchaseSeed);
}

}  // namespace pondaro
