#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/screens/SeedSelector.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

// The main series' last lesson: the player opens the store, changes to the pets tab and buys a
// duck; the bought egg hatches a minute later and a farewell note closes the tutorial.
class TutorialStoreBlock2 : public TutorialBlock {
 public:
  engine::Ref<SeedSelector> seedsSelector;
  engine::Ref<engine::Button> firstButton;
  bool infoNoteReady = false;
  bool infoNoteShowed = false;

  static constexpr int kCoinsId = 8;
  // Enough coins for the lesson's duck.
  static constexpr int kCoins = 120;

  template <class V>
  void fields(V&) {}

  void OnTrigger() override;
  void OnChangeStore();
  void OnPurchaseDuck();

 private:
  engine::Routine PointAtSelector();
  engine::Routine PointAtPetsTab();
  engine::Routine ToFirstDuck();
  engine::Routine Farewell();
  static engine::Routine EggWait();
  void Listen(engine::Button* button, void (TutorialStoreBlock2::*method)(engine::Button&));
  void StopListening();
  void ChangedStore(engine::Button&) { OnChangeStore(); }
  void PurchasedDuck(engine::Button&) { OnPurchaseDuck(); }
  static void RaiseCoins();
  void OpenSeedStore(engine::Button& button);
};

}  // namespace pondaro
