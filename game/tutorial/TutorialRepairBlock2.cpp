#include "game/tutorial/TutorialRepairBlock2.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/CameraControl.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/UpgradableControl.h"
#include "game/screens/MenuManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/LessonWorld.h"
#include "game/tutorial/TutorialCanvas.h"

namespace pondaro {

namespace {
// A popup without an animation is hidden by switching it off, its opacity left as it was.
float opacity(const PopupClass* popup) {
  if (popup == nullptr || !popup->gameObject().activeInHierarchy()) return 0;
  const engine::CanvasGroup* group = popup->popupGroup.get();
  return group != nullptr ? group->alpha : 0;
}
}  // namespace

void TutorialRepairBlock2::OnTrigger() {
  TutorialBlock::OnTrigger();
  startRoutine(Run());
}

UpgradableControl* TutorialRepairBlock2::House() {
  engine::GameObject* house = engine::World::current()->find(kHouse);
  return house != nullptr ? house->getComponent<UpgradableControl>() : nullptr;
}

PopupClass* TutorialRepairBlock2::Popup(const char* name) { return MenuManager::GetMenu(name); }

engine::Routine TutorialRepairBlock2::Run() {
  co_await engine::wait::seconds(0.1f);
  PointAtToolSelector(0.5f);
  co_await ToolChoice(tool.get(), true);
  AnalyticsManager::SendAnalytic("RepairTool");
  TutorialCanvas* overlay = Overlay();
  if (overlay != nullptr) overlay->DisableHand();
  Guide(engine::World::current()->find(kHouse));
  GameManager::SetState(GameManager::gamestate::Play);
  if (UpgradableControl* house = House()) {
    house->setEnabled(true);
    // The first repair is free.
    if (house->configs.size() > 1) house->configs[1].cost = 0;
  }
  co_await engine::wait::until([] { return opacity(Popup(UpgradableControl::kPopup)) >= 1; });
  AnalyticsManager::SendAnalytic("OpenedUpgradablePopup");
  LessonWorld::EnableUpgradables();
  popup = Popup(UpgradableControl::kPopup);
  engine::Button* accept = popup ? popup->acceptButton.get() : nullptr;
  overlay = Overlay();
  if (accept == nullptr || overlay == nullptr) co_return;
  overlay->SetHand(TutorialCanvas::HandType::Down, accept->transform().position());
  overlay->ResizeHand(400, 200);
  accept_ = accept;
  accept->clicked.add(this, &TutorialRepairBlock2::Upgraded);
}

void TutorialRepairBlock2::StopListening() {
  if (engine::Button* accept = accept_.get())
    accept->clicked.remove(this, &TutorialRepairBlock2::Upgraded);
  accept_.reset();
}

void TutorialRepairBlock2::Upgrade() {
  StopListening();
  if (PopupClass* upgrade = popup.get()) upgrade->OffMenu();
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  RecordDone();
  AnalyticsManager::SendAnalytic("Upgrade");
  Unguide();
  startRoutine(AwaitReward());
}

engine::Routine TutorialRepairBlock2::AwaitReward() {
  waitingSkipBfd = true;
  focusLossSent_ = false;
  co_await engine::wait::until([] { return opacity(Popup(kRewardPopup)) >= 1; });
  co_await engine::wait::seconds(1.5f);
  if (TutorialCanvas* overlay = Overlay()) {
    overlay->SetHand(TutorialCanvas::HandType::Select,
                     TutorialCanvas::ViewToOverlay({0.55f, 0.3f}));
  }
  ShowBlocker(false, false);
  co_await engine::wait::until([] { return opacity(Popup(kRewardPopup)) == 0; });
  AnalyticsManager::SendAnalytic("ClosedBFD");
  waitingSkipBfd = false;
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  ShowOverlay(false);
  StartNext(nextBlock.get());
  CameraControl* camera = CameraControl::main.get();
  PlayerControl* farmer = GameManager::farmer.get();
  if (camera != nullptr && farmer != nullptr) camera->SetTarget(&farmer->gameObject());
}

void TutorialRepairBlock2::onApplicationFocus(bool focused) {
  if (focused || !waitingSkipBfd || focusLossSent_) return;
  focusLossSent_ = true;
  AnalyticsManager::SendAnalytic("ClosedBFD");
}

ENGINE_REGISTER_COMPONENT(TutorialRepairBlock2, "TutorialRepairBlock2") {
  b.op("Upgrade", &TutorialRepairBlock2::Upgrade);
}

}  // namespace pondaro
