/*
 * Guides the player to the upgrade popup and completes the lesson from its accept button. Run ends
 * once Accepted is subscribed; the click then calls Upgrade, which closes the popup, records the
 * lesson and starts DuckGift and RewardWait side by side. RewardWait is the one that starts the
 * next block. The popup found by Run is shared with Upgrade and AcceptButton, and waitingSkipBfd
 * marks the time in which a loss of focus is reported.
 */
#include "game/tutorial/TutorialRepairBlock.h"

#include "engine/content/AssetLibrary.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/farm/MobObj.h"
#include "game/farm/UpgradableControl.h"
#include "game/persistence/FarmManager.h"
#include "game/screens/MenuManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"

namespace pondaro {

void TutorialRepairBlock::OnTrigger() {
  TutorialBlock::OnTrigger();
  startRoutine(Run());
}

engine::Button* TutorialRepairBlock::AcceptButton() const {
  const PopupClass* upgrade = popup.get();
  return upgrade != nullptr ? upgrade->acceptButton.get() : nullptr;
}

engine::Routine TutorialRepairBlock::Run() {
  GameManager::SetState(GameManager::gamestate::Tutorial);
  co_await engine::wait::seconds(0.1f);
  PointAtToolSelector(0);
  co_await ToolChoice(tool.get(), true);
  AnalyticsManager::SendAnalytic("RepairTool_10");
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  Guide(engine::World::current()->find(LessonWorld::kHouse));
  GameManager::SetState(GameManager::gamestate::Play);
  LessonWorld::FreeFirstRepair();
  co_await engine::wait::until([this] {
    // Looked up at each check until it is found, then kept for Upgrade. Asking for an opacity of 1
    // holds the lesson back while the popup is still fading in.
    if (!popup) popup = MenuManager::GetMenu(UpgradableControl::kPopup);
    return popup && Opacity(&popup->gameObject()) >= 1;
  });
  AnalyticsManager::SendAnalytic("OpenedUpgradablePopup_11");
  LessonWorld::EnableUpgradables();
  engine::Button* accept = PointAtAccept(popup.get());
  if (accept == nullptr) co_return;
  accept->clicked.add(this, &TutorialRepairBlock::Accepted);
}

void TutorialRepairBlock::Upgrade() {
  if (PopupClass* upgrade = popup.get()) upgrade->OffMenu();
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  if (EventManager* hub = EventManager::main.get()) hub->LevelUp(1);
  startRoutine(DuckGift());
  RecordDone();
  AnalyticsManager::SendAnalytic("Upgrade_12");
  startRoutine(RewardWait());
  // With the listener left on, a later click on this button would level the farmer up and bring a
  // duck again.
  if (engine::Button* accept = AcceptButton())
    accept->clicked.remove(this, &TutorialRepairBlock::Accepted);
  Unguide();
}

engine::Routine TutorialRepairBlock::DuckGift() {
  engine::GameObject* original = engine::AssetLibrary::current().templateObject(kDuck);
  FarmManager* farm = GameManager::farm.get();
  engine::Transform* field = farm != nullptr ? farm->spawnField() : nullptr;
  // Without the template neither the duck nor the camera move comes; RewardWait runs on its own
  // and still starts the next block.
  if (original == nullptr) co_return;
  engine::GameObject* made = engine::World::current()->instantiate(*original, field);
  made->setName(original->name());
  made->transform().setLocalPosition({kDuckX, kDuckY, 0});
  // Kept as a reference across the wait, so that a duck gone by then is noticed below instead of
  // being written to.
  const engine::Ref<MobObj> duck = made->getComponent<MobObj>();
  co_await engine::wait::seconds(0.1f);
  if (MobObj* gift = duck.get()) {
    // Set after the wait, so these values replace what the new duck gave itself on starting up.
    // Both end one short of their limit: a maxGrowth of 10 would give a growth of 9.
    gift->growthNow = float(gift->maxGrowth - 1);
    gift->lifeNow = gift->maxLife - 1;
  }
  LessonWorld::CameraOnFarmer();
}

engine::Routine TutorialRepairBlock::RewardWait() {
  waitingSkipBfd = true;
  // Without the popup there is nothing to wait for.
  if (MenuObject(kRewardPopup) != nullptr)
    co_await RewardShownAndClosed(kRewardPopup, {0.5f, 0.2f});
  AnalyticsManager::SendAnalytic("ClosedBFD_13");
  waitingSkipBfd = false;
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  ShowOverlay(false);
  StartNext(nextBlock.get());
}

// Leaving the game while the reward is awaited is reported as its close. Clearing the flag keeps a
// second loss of focus from reporting again. The wait itself is not cut short: RewardWait goes on
// and starts the next block.
void TutorialRepairBlock::onApplicationFocus(bool focused) {
  if (focused || !waitingSkipBfd) return;
  AnalyticsManager::SendAnalytic("ClosedBFD_13");
  waitingSkipBfd = false;
}

ENGINE_REGISTER_COMPONENT(TutorialRepairBlock, "TutorialRepairBlock") {
  b.op("Upgrade", &TutorialRepairBlock::Upgrade);
}

}  // namespace pondaro
