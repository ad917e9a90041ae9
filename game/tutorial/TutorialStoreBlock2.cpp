/*
 * Guides the player from the seed selector through the open store and its pets tab to the first
 * pet tile, then records the lesson as done once that tile is tapped. OnTrigger starts two
 * routines side by side: one deals with the selector, the other waits for the seeds popup and then
 * takes over the pointing hand. From there button taps drive the steps, each handler detaching
 * itself before it starts the next routine. firstButton remembers the one button being listened
 * to, so StopListening has to run before Listen is called again.
 */
#include "game/tutorial/TutorialStoreBlock2.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/farm/SpawnEgg.h"
#include "game/persistence/UserManager.h"
#include "game/screens/AlertPopup.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"
#include "game/screens/StoreControl.h"
#include "game/screens/StoreDisplay.h"
#include "game/services/AnalyticsManager.h"

namespace pondaro {

void TutorialStoreBlock2::OnTrigger() {
  TutorialBlock::OnTrigger();
  GameManager::SetState(GameManager::gamestate::Tutorial);
  ShowOverlay(true);
  startRoutine(PointAtSelector());
  // Started together with the selector step, but it looks up the pets tab only after its wait on
  // the seeds popup.
  startRoutine(PointAtPetsTab());
}

// Coins are raised to what the duck costs, never lowered: a player who saved more keeps it.
void TutorialStoreBlock2::RaiseCoins() {
  // With kCoins at 120, a balance of 80 becomes 120 and one of 300 stays 300. Without a user
  // manager or a coin item nothing is changed or saved.
  UserManager* user = UserManager::main.get();
  UserManager::Item* coins = user != nullptr ? user->GetItem(kCoinsId) : nullptr;
  if (coins == nullptr) return;
  coins->ForceAmount(std::max(coins->Amount(), kCoins));
  user->SaveData();
  if (EventManager* hub = EventManager::main.get()) hub->Updatetxt();
}

engine::Routine TutorialStoreBlock2::PointAtSelector() {
  co_await engine::wait::seconds(0.5f);
  RaiseCoins();
  seedsSelector = SeedSelector::main.get();
  TapListener("TapSeedsBtn");
  ShowOverlay(true);
  PointAt(TutorialCanvas::HandType::Down, SeedSelectorObject(), 200);
  // The selector opens the store only for a player without seeds; the lesson's tap opens it.
  engine::GameObject* selector = SeedSelectorObject();
  // A missing selector or button leaves the pointing hand in place but attaches no handler.
  if (auto* button = selector != nullptr ? selector->getComponent<engine::Button>() : nullptr) {
    button->clicked.add(this, &TutorialStoreBlock2::OpenSeedStore);
  }
}

void TutorialStoreBlock2::OpenSeedStore(engine::Button& button) {
  // The handler removes itself first, so it serves one tap, and it calls the menu only when the
  // store is not open already.
  button.clicked.remove(this, &TutorialStoreBlock2::OpenSeedStore);
  const PopupClass* store = MenuManager::GetMenu("SeedStore");
  if (store == nullptr || !store->IsOpen()) MenuManager::QuickMenuCall("SeedStore");
}

void TutorialStoreBlock2::Listen(engine::Button* button,
                                 void (TutorialStoreBlock2::*method)(engine::Button&)) {
  // Only the latest button is remembered; an earlier one still being listened to could no longer
  // be detached through firstButton.
  firstButton = button;
  if (button != nullptr) button->clicked.add(this, method);
}

void TutorialStoreBlock2::StopListening() {
  // firstButton does not tell which of the two handlers was attached, so both are removed. A
  // button destroyed in the meantime yields null and only the reference is reset.
  if (engine::Button* button = firstButton.get()) {
    button->clicked.remove(this, &TutorialStoreBlock2::ChangedStore);
    button->clicked.remove(this, &TutorialStoreBlock2::PurchasedDuck);
  }
  firstButton.reset();
}

engine::Routine TutorialStoreBlock2::PointAtPetsTab() {
  co_await PopupWait(SeedsPopup());
  const StoreDisplay* display = StoreDisplayOf(SeedsPopup());
  StoreControl* pets = display != nullptr ? display->petsStore.get() : nullptr;
  if (pets == nullptr) co_return;
  PointAt(TutorialCanvas::HandType::Select, &pets->gameObject(), 150);
  Listen(pets->gameObject().getComponentInChildren<engine::Button>(),
         &TutorialStoreBlock2::ChangedStore);
}

void TutorialStoreBlock2::OnChangeStore() {
  // The tab's handler goes before ToFirstDuck puts the tile's button into firstButton.
  StopListening();
  startRoutine(ToFirstDuck());
}

engine::Routine TutorialStoreBlock2::ToFirstDuck() {
  co_await engine::wait::seconds(0.1f);
  // An empty pets list has no duck to buy: the lesson stops at the open store.
  if (engine::GameObject* tile = FirstStoreTile(SeedsPopup())) {
    PointAt(TutorialCanvas::HandType::Select, tile, 150);
    Listen(tile->getComponentInChildren<engine::Button>(), &TutorialStoreBlock2::PurchasedDuck);
  }
  AnalyticsManager::SendAnalytic("ChangeStore");
}

void TutorialStoreBlock2::OnPurchaseDuck() {
  StopListening();
  startRoutine(EggWait());
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  // Completion is recorded here and not in Farewell, so it does not depend on the closing note
  // being seen through.
  RecordDone();
  AnalyticsManager::SendAnalytic("PurchasedDuck");
  const StoreDisplay* display = StoreDisplayOf(SeedsPopup());
  if (engine::ScrollRect* scroll = display != nullptr ? display->ScrollRect() : nullptr)
    scroll->vertical = true;
  AlertPopup::CallAlert("You are a true farmer!",
                        "Remember you can interact by taping and plowing more spaces for your "
                        "crop. Good Luck!");
  startRoutine(Farewell());
}

engine::Routine TutorialStoreBlock2::Farewell() {
  // The overlay is hidden only after the info note has run its course.
  co_await InfoNote(infoNoteReady, infoNoteShowed);
  ShowOverlay(false);
  engine::log::info("Disable infonote");
}

// The bought duck comes as an egg; the first egg hatches a minute after its count has started.
engine::Routine TutorialStoreBlock2::EggWait() {
  const std::vector<SpawnEgg*> eggs = engine::World::current()->findObjectsOfType<SpawnEgg>();
  if (eggs.empty()) co_return;
  const engine::Ref<SpawnEgg> egg = eggs.front();
  // The wait also ends when the egg is destroyed, in which case the reference below is null and no
  // timer is set.
  co_await engine::wait::until([&egg] { return !egg || egg->checkSpan.seconds() > 0; });
  if (SpawnEgg* first = egg.get()) {
    first->SetRemaining(engine::TimeSpan(engine::TimeSpan::TicksPerMinute));
    first->SetTimer();
  }
}

ENGINE_REGISTER_COMPONENT(TutorialStoreBlock2, "TutorialStoreBlock2") {
  // Both steps can also be reached by name, besides the button handlers that call them.
  b.op("OnChangeStore", &TutorialStoreBlock2::OnChangeStore);
  b.op("OnPurchaseDuck", &TutorialStoreBlock2::OnPurchaseDuck);
}

}  // namespace pondaro
