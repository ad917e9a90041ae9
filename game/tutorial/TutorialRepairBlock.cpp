#include "game/tutorial/TutorialRepairBlock.h"

#include "engine/content/AssetLibrary.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/CameraControl.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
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

void TutorialRepairBlock::FreeFirstRepair() {
  engine::GameObject* house = engine::World::current()->find(kHouse);
  UpgradableControl* building =
      house != nullptr ? house->getComponent<UpgradableControl>() : nullptr;
  if (building == nullptr) return;
  building->setEnabled(true);
  if (building->configs.size() > 1) building->configs[1].cost = 0;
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
  Guide(engine::World::current()->find(kHouse));
  GameManager::SetState(GameManager::gamestate::Play);
  FreeFirstRepair();
  co_await engine::wait::until([this] {
    if (!popup) popup = MenuManager::GetMenu(kUpgradePopup);
    return popup && Opacity(&popup->gameObject()) >= 1;
  });
  AnalyticsManager::SendAnalytic("OpenedUpgradablePopup_11");
  LessonWorld::EnableUpgradables();
  engine::Button* accept = AcceptButton();
  if (accept == nullptr) co_return;
  if (TutorialCanvas* overlay = Overlay()) {
    overlay->SetHand(TutorialCanvas::HandType::Down, accept->transform().position());
    if (HandMaskUI* hand = overlay->CurrentHand()) hand->SetBackgroundSize(400, 200);
  }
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
  if (engine::Button* accept = AcceptButton())
    accept->clicked.remove(this, &TutorialRepairBlock::Accepted);
  Unguide();
}

engine::Routine TutorialRepairBlock::DuckGift() {
  engine::GameObject* original = engine::AssetLibrary::current().templateObject(kDuck);
  FarmManager* farm = GameManager::farm.get();
  engine::Transform* field = farm != nullptr ? farm->spawnField() : nullptr;
  if (original == nullptr) co_return;
  engine::GameObject* made = engine::World::current()->instantiate(*original, field);
  made->setName(original->name());
  made->transform().setLocalPosition({kDuckX, kDuckY, 0});
  const engine::Ref<MobObj> duck = made->getComponent<MobObj>();
  co_await engine::wait::seconds(0.1f);
  if (MobObj* gift = duck.get()) {
    gift->growthNow = float(gift->maxGrowth - 1);
    gift->lifeNow = gift->maxLife - 1;
  }
  CameraControl* camera = CameraControl::main.get();
  PlayerControl* farmer = GameManager::farmer.get();
  if (camera != nullptr && farmer != nullptr) camera->SetTarget(&farmer->gameObject());
}

engine::GameObject* TutorialRepairBlock::RewardPopup() {
  const PopupClass* reward = MenuManager::GetMenu(kRewardPopup);
  return reward != nullptr ? &reward->gameObject() : engine::World::current()->find(kRewardPopup);
}

engine::Routine TutorialRepairBlock::RewardWait() {
  waitingSkipBfd = true;
  const engine::Ref<engine::GameObject> reward = RewardPopup();
  // Without the popup there is nothing to wait for.
  if (reward) {
    co_await engine::wait::until([&reward] { return !reward || Opacity(reward.get()) >= 1; });
    co_await engine::wait::seconds(1.5f);
    if (TutorialCanvas* overlay = Overlay()) {
      overlay->SetHand(TutorialCanvas::HandType::Select,
                       TutorialCanvas::ViewToOverlay({0.5f, 0.2f}));
    }
    ShowBlocker(false, false);
    co_await engine::wait::until([&reward] { return !reward || Opacity(reward.get()) <= 0; });
  }
  AnalyticsManager::SendAnalytic("ClosedBFD_13");
  waitingSkipBfd = false;
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  ShowOverlay(false);
  StartNext(nextBlock.get());
}

void TutorialRepairBlock::onApplicationFocus(bool focused) {
  if (focused || !waitingSkipBfd) return;
  AnalyticsManager::SendAnalytic("ClosedBFD_13");
  waitingSkipBfd = false;
}

ENGINE_REGISTER_COMPONENT(TutorialRepairBlock, "TutorialRepairBlock") {
  b.op("Upgrade", &TutorialRepairBlock::Upgrade);
}

}  // namespace pondaro
