/*
 * Brings the player to the house's upgrade popup, then waits for the reward that follows the
 * upgrade. Run ends by subscribing Upgraded to the accept button; the click leads to Upgrade,
 * which records the lesson and hands over to AwaitReward, where the next block is started. accept_
 * remembers the button that was subscribed to, so that StopListening takes the listener off that
 * very one.
 */
#include "game/tutorial/TutorialRepairBlock2.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/farm/UpgradableControl.h"
#include "game/screens/MenuManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"
#include "game/tutorial/TutorialCanvas.h"

namespace pondaro {

void TutorialRepairBlock2::OnTrigger() {
  TutorialBlock::OnTrigger();
  startRoutine(Run());
}

engine::Routine TutorialRepairBlock2::Run() {
  co_await engine::wait::seconds(0.1f);
  PointAtToolSelector(0.5f);
  co_await ToolChoice(tool.get(), true);
  AnalyticsManager::SendAnalytic("RepairTool");
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  Guide(engine::World::current()->find(LessonWorld::kHouse));
  GameManager::SetState(GameManager::gamestate::Play);
  LessonWorld::FreeFirstRepair();
  // The popup is looked up anew at each check, so it may appear late, and it passes only at full
  // opacity.
  co_await engine::wait::until([] { return Opacity(MenuObject(UpgradableControl::kPopup)) >= 1; });
  AnalyticsManager::SendAnalytic("OpenedUpgradablePopup");
  LessonWorld::EnableUpgradables();
  popup = MenuManager::GetMenu(UpgradableControl::kPopup);
  engine::Button* accept = PointAtAccept(popup.get());
  if (accept == nullptr || Overlay() == nullptr) co_return;
  accept_ = accept;
  accept->clicked.add(this, &TutorialRepairBlock2::Upgraded);
}

void TutorialRepairBlock2::StopListening() {
  // Does nothing when no button was subscribed to, as when Upgrade is reached through its
  // registered op.
  if (engine::Button* accept = accept_.get())
    accept->clicked.remove(this, &TutorialRepairBlock2::Upgraded);
  accept_.reset();
}

void TutorialRepairBlock2::Upgrade() {
  // Comes first, so that another click on the button cannot run Upgrade a second time.
  StopListening();
  if (PopupClass* upgrade = popup.get()) upgrade->OffMenu();
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  // Recorded before the reward is awaited, so quitting while it is open does not bring this lesson
  // back.
  RecordDone();
  AnalyticsManager::SendAnalytic("Upgrade");
  Unguide();
  startRoutine(AwaitReward());
}

engine::Routine TutorialRepairBlock2::AwaitReward() {
  waitingSkipBfd = true;
  focusLossSent_ = false;
  co_await RewardShownAndClosed(kRewardPopup, {0.55f, 0.3f});
  AnalyticsManager::SendAnalytic("ClosedBFD");
  waitingSkipBfd = false;
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  ShowOverlay(false);
  StartNext(nextBlock.get());
  LessonWorld::CameraOnFarmer();
}

void TutorialRepairBlock2::onApplicationFocus(bool focused) {
  // waitingSkipBfd stays set until the reward has closed, so focusLossSent_ is what limits
  // repeated losses of focus to one event; AwaitReward clears it for each new wait.
  if (focused || !waitingSkipBfd || focusLossSent_) return;
  focusLossSent_ = true;
  AnalyticsManager::SendAnalytic("ClosedBFD");
}

ENGINE_REGISTER_COMPONENT(TutorialRepairBlock2, "TutorialRepairBlock2") {
  b.op("Upgrade", &TutorialRepairBlock2::Upgrade);
}

}  // namespace pondaro
