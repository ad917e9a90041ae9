#include "game/tutorial/TutorialBlock.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/GameManager.h"
#include "game/screens/AlertPopup.h"
#include "game/screens/PopupClass.h"
#include "game/screens/ToolButton.h"
#include "game/screens/ToolSelector.h"
#include "game/tutorial/HandMaskUI.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

void TutorialBlock::OnTrigger() { engine::log::info("Trigger step: " + ToString()); }

std::string TutorialBlock::ToString() const {
  return gameObject().name() + " (" + typeName() + ")";
}

TutorialCanvas* TutorialBlock::Overlay() {
  TutorialManager* manager = TutorialManager::main.get();
  return manager != nullptr ? manager->GetTutorialCanvas() : nullptr;
}

void TutorialBlock::ShowOverlay(bool shown) {
  if (TutorialCanvas* overlay = Overlay()) overlay->gameObject().setActive(shown);
}

void TutorialBlock::PointAtToolSelector(float raise) {
  ShowOverlay(true);
  TutorialCanvas* overlay = Overlay();
  ToolSelector* selector = ToolSelector::main.get();
  engine::Image* icon = selector != nullptr ? selector->toolIcon.get() : nullptr;
  if (overlay == nullptr || icon == nullptr) return;
  overlay->SetHand(TutorialCanvas::HandType::Down,
                   icon->transform().position() + engine::Vec3(0, raise, 0));
  if (HandMaskUI* hand = overlay->CurrentHand()) hand->SetBackgroundSize(200, 200);
}

const ToolClass* TutorialBlock::CurrentTool() { return ToolSelector::currentTool; }

engine::Vec3 TutorialBlock::ToolButtonPosition(const ToolClass* tool) {
  for (ToolButton* button : engine::World::current()->findObjectsOfType<ToolButton>()) {
    if (button->tool.get() == tool) return button->transform().position();
  }
  return {};
}

engine::Routine TutorialBlock::ToolChoice(const ToolClass* tool, bool whenOpen) {
  using State = GameManager::gamestate;
  co_await engine::wait::until(
      [tool] { return CurrentTool() == tool || GameManager::state == State::Menu; });
  if (GameManager::state != State::Menu || (CurrentTool() == tool && !whenOpen)) co_return;
  TutorialCanvas* overlay = Overlay();
  if (overlay != nullptr) overlay->DisableHand();
  co_await engine::wait::seconds(0.5f);
  overlay = Overlay();
  if (overlay != nullptr) {
    overlay->SetHand(TutorialCanvas::HandType::Down, ToolButtonPosition(tool));
    if (HandMaskUI* hand = overlay->CurrentHand()) hand->SetBackgroundSize(100, 100);
  }
  co_await engine::wait::until([tool] { return CurrentTool() == tool; });
}

bool TutorialBlock::AlertFullyShown() {
  const PopupClass* alert = AlertPopup::popup.get();
  const engine::CanvasGroup* group = alert != nullptr ? alert->popupGroup.get() : nullptr;
  return group != nullptr && group->alpha >= 1;
}

engine::Routine TutorialBlock::InfoNote(bool& ready, bool& shown) {
  co_await engine::wait::seconds(1);
  if (TutorialCanvas* overlay = Overlay()) {
    overlay->SetHand(TutorialCanvas::HandType::Select,
                     TutorialCanvas::ViewToOverlay({0.55f, 0.3f}));
  }
  ready = true;
  co_await engine::wait::until([&ready, &shown] {
    return engine::Input::getMouseButton(0) && ready && !shown && AlertFullyShown();
  });
  shown = true;
  ready = false;
  if (PopupClass* alert = AlertPopup::popup.get()) alert->OffMenu();
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
}

void TutorialBlock::StartNext(TutorialBlock* next) {
  if (TutorialManager* manager = TutorialManager::main.get()) manager->Trigger(next);
}

void TutorialBlock::RecordDone() {
  if (TutorialManager* manager = TutorialManager::main.get()) manager->Finish(this);
}

}  // namespace pondaro
