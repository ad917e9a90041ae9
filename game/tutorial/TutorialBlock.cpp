/*
 * Moves the overlay's hand and blockers and the farmer's compass, and reads how visible popups
 * are, as steps that concrete lessons chain together. Overlay, selectors and popups are looked up
 * at the moment of use, and the plain steps do nothing or return null when one is missing. The
 * waiting steps are coroutines: they poll the current tool, the game state or a popup's opacity,
 * then move or hide the hand. The hand must be set before it is sized, because sizing works on the
 * overlay's current hand. StartNext and RecordDone pass control back to the tutorial manager.
 */
#include "game/tutorial/TutorialBlock.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/util/Log.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/CompassController.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/ObjectPileUp.h"
#include "game/screens/AlertPopup.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"
#include "game/screens/SeedSelector.h"
#include "game/screens/StoreControl.h"
#include "game/screens/StoreDisplay.h"
#include "game/screens/ToolButton.h"
#include "game/screens/ToolSelector.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/HandMaskUI.h"
#include "game/tutorial/LessonWorld.h"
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

void TutorialBlock::ShowBlocker(bool full, bool shown) {
  TutorialCanvas* overlay = Overlay();
  if (overlay == nullptr) return;
  if (engine::GameObject* b = full ? overlay->FullBlocker() : overlay->Blocker())
    b->setActive(shown);
}

// The overlay is switched on even when there is no tool icon to point at.
void TutorialBlock::PointAtToolSelector(float raise) {
  ShowOverlay(true);
  TutorialCanvas* overlay = Overlay();
  ToolSelector* selector = ToolSelector::main.get();
  engine::Image* icon = selector != nullptr ? selector->toolIcon.get() : nullptr;
  if (overlay == nullptr || icon == nullptr) return;
  overlay->SetHand(TutorialCanvas::HandType::Down,
                   icon->transform().position() + engine::Vec3(0, raise, 0));
  // Sizing comes after SetHand, which is what makes the Down hand the current one.
  if (HandMaskUI* hand = overlay->CurrentHand()) hand->SetBackgroundSize(200, 200);
}

const ToolClass* TutorialBlock::CurrentTool() { return ToolSelector::currentTool; }

engine::Vec3 TutorialBlock::ToolButtonPosition(const ToolClass* tool) {
  for (ToolButton* button : engine::World::current()->findObjectsOfType<ToolButton>()) {
    if (button->tool.get() == tool) return button->transform().position();
  }
  // The zero vector also stands for "not found", so a caller can't tell a missing button from one
  // at the origin.
  return {};
}

engine::Routine TutorialBlock::ToolChoice(const ToolClass* tool, bool whenOpen) {
  using State = GameManager::gamestate;
  // Either event ends the wait: the tool reached the hand directly, or the tool popup opened
  // first.
  co_await engine::wait::until(
      [tool] { return CurrentTool() == tool || GameManager::state == State::Menu; });
  // Outside `Menu` the tool is already in hand and nothing is left to show. `whenOpen` therefore
  // matters only while the popup is open: with the right tool in hand, the hand still moves to its
  // button.
  if (GameManager::state != State::Menu || (CurrentTool() == tool && !whenOpen)) co_return;
  TutorialCanvas* overlay = Overlay();
  if (overlay != nullptr) overlay->DisableHand();
  co_await engine::wait::seconds(0.5f);
  // The overlay is fetched again because the scene may have changed during the half second.
  overlay = Overlay();
  if (overlay != nullptr) {
    overlay->SetHand(TutorialCanvas::HandType::Down, ToolButtonPosition(tool));
    if (HandMaskUI* hand = overlay->CurrentHand()) hand->SetBackgroundSize(100, 100);
  }
  // Passes at once when `whenOpen` brought us here with the tool already in hand.
  co_await engine::wait::until([tool] { return CurrentTool() == tool; });
}

// A missing alert or group counts as not shown, so a press can't complete the note before the
// alert exists.
bool TutorialBlock::AlertFullyShown() {
  const PopupClass* alert = AlertPopup::popup.get();
  const engine::CanvasGroup* group = alert != nullptr ? alert->popupGroup.get() : nullptr;
  return group != nullptr && group->alpha >= 1;
}

// The marks are held by reference across the waits, so they must outlive the routine: fields of
// the block, not locals of a function that returns.
engine::Routine TutorialBlock::InfoNote(bool& ready, bool& shown) {
  co_await engine::wait::seconds(1);
  if (TutorialCanvas* overlay = Overlay()) {
    overlay->SetHand(TutorialCanvas::HandType::Select,
                     TutorialCanvas::ViewToOverlay({0.55f, 0.3f}));
  }
  ready = true;
  // A press while the alert is still fading in is ignored. `shown` must be false on entry, or the
  // wait goes on until something clears it.
  co_await engine::wait::until([&ready, &shown] {
    return engine::Input::getMouseButton(0) && ready && !shown && AlertFullyShown();
  });
  shown = true;
  ready = false;
  if (PopupClass* alert = AlertPopup::popup.get()) alert->OffMenu();
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
}

engine::GameObject* TutorialBlock::SeedSelectorObject() {
  SeedSelector* selector = SeedSelector::main.get();
  return selector != nullptr ? &selector->gameObject() : nullptr;
}

// Prefers a canvas group on the object itself and falls back to the one its PopupClass names.
// Null, or no group at all, reads as 0, the same as hidden.
float TutorialBlock::Opacity(const engine::GameObject* popup) {
  // A popup closed without an animation is switched off with its opacity left as it was.
  if (popup != nullptr && !popup->activeInHierarchy()) return 0;
  const engine::CanvasGroup* group =
      popup != nullptr ? popup->getComponent<engine::CanvasGroup>() : nullptr;
  if (group == nullptr) {
    const PopupClass* owner = popup != nullptr ? popup->getComponent<PopupClass>() : nullptr;
    group = owner != nullptr ? owner->popupGroup.get() : nullptr;
  }
  return group != nullptr ? group->alpha : 0;
}

engine::GameObject* TutorialBlock::MenuObject(const char* name) {
  // A closed popup may be switched off, out of reach of a search by name.
  if (const PopupClass* popup = MenuManager::GetMenu(name)) return &popup->gameObject();
  return engine::World::current()->find(name);
}

// The button is returned even without an overlay, so the caller can still listen for the tap when
// no hand can be shown.
engine::Button* TutorialBlock::PointAtAccept(const PopupClass* popup) {
  engine::Button* accept = popup != nullptr ? popup->acceptButton.get() : nullptr;
  TutorialCanvas* overlay = Overlay();
  if (accept == nullptr || overlay == nullptr) return accept;
  overlay->SetHand(TutorialCanvas::HandType::Down, accept->transform().position());
  overlay->ResizeHand(400, 200);
  return accept;
}

// `name` is kept as a bare pointer across the waits, so it has to be a literal or another string
// that outlives the routine.
engine::Routine TutorialBlock::RewardShownAndClosed(const char* name, engine::Vec2 handAt) {
  // The popup is looked up by name at each check, so it may be created or registered after the
  // wait began.
  co_await engine::wait::until([name] { return Opacity(MenuObject(name)) >= 1; });
  co_await engine::wait::seconds(1.5f);
  if (TutorialCanvas* overlay = Overlay()) {
    overlay->SetHand(TutorialCanvas::HandType::Select, TutorialCanvas::ViewToOverlay(handAt));
  }
  ShowBlocker(false, false);
  // A popup that has been removed reads as 0 and also ends this wait.
  co_await engine::wait::until([name] { return Opacity(MenuObject(name)) <= 0; });
}

engine::Routine TutorialBlock::PopupWait(engine::GameObject* popup) {
  // The waits capture the handle by reference: a handle copied into a lambda inside a coroutine
  // was released twice by this compiler, freeing the popup under the scene.
  const engine::Ref<engine::GameObject> target = popup;
  co_await engine::wait::seconds(0.1f);
  // Any opacity above 0 means the popup has begun to open. A null popup stays at 0, so the routine
  // doesn't get past this point.
  co_await engine::wait::until([&target] { return Opacity(target.get()) != 0; });
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  co_await engine::wait::until([&target] { return Opacity(target.get()) >= 1; });
}

// Calls add up: two calls with different events make each later press send both. The trigger
// component is created on the first call and reused afterwards.
void TutorialBlock::TapListener(const std::string& event) {
  engine::GameObject* selector = SeedSelectorObject();
  if (selector == nullptr) return;
  engine::PointerTrigger* trigger = selector->getComponent<engine::PointerTrigger>();
  if (trigger == nullptr) trigger = selector->addComponent<engine::PointerTrigger>();
  // Each entry is its own listener: the lessons add theirs and none removes it.
  static std::uintptr_t entries = 0;
  // With no owner object, the rising counter (1, 2, 3 and so on) serves as a distinct key for each
  // entry. The event name is copied into the listener, which outlives this call.
  trigger->pointerDownEntries.add(nullptr, reinterpret_cast<const void*>(++entries),
                                  [event] { AnalyticsManager::SendAnalytic(event); });
}

engine::GameObject* TutorialBlock::SeedsPopup() { return MenuObject("SeedStore"); }

void TutorialBlock::CloseSeedStore() {
  if (engine::GameObject* popup = SeedsPopup()) {
    if (PopupClass* seeds = popup->getComponent<PopupClass>()) seeds->OffMenu();
  }
  if (TutorialCanvas* overlay = Overlay()) overlay->DisableHand();
  // The state returns to `Play` even if the popup wasn't found, so the player isn't left stuck in
  // the lesson's state.
  GameManager::SetState(GameManager::gamestate::Play);
}

StoreControl* TutorialBlock::SeedStoreControl() {
  engine::GameObject* popup = SeedsPopup();
  if (popup == nullptr) return nullptr;
  if (StoreControl* own = popup->getComponent<StoreControl>()) return own;
  // The farm's seed store keeps its stores on its tabs; its display names the one it shows.
  const StoreDisplay* display = StoreDisplayOf(popup);
  return display != nullptr ? display->store.get() : nullptr;
}

// A display on the popup itself wins over one further down.
StoreDisplay* TutorialBlock::StoreDisplayOf(engine::GameObject* popup) {
  if (popup == nullptr) return nullptr;
  StoreDisplay* display = popup->getComponent<StoreDisplay>();
  return display != nullptr ? display : popup->getComponentInChildren<StoreDisplay>();
}

engine::GameObject* TutorialBlock::FirstStoreTile(engine::GameObject* popup) {
  const StoreDisplay* display = StoreDisplayOf(popup);
  engine::GameObject* list = display != nullptr ? display->displayContainer.get() : nullptr;
  if (list == nullptr) return nullptr;
  // Switched-off tiles are skipped: with the first tile off and the second on, the second is
  // returned.
  for (engine::Transform* tile : list->transform().children()) {
    if (tile->gameObject().activeSelf()) return &tile->gameObject();
  }
  return nullptr;
}

// Null can also mean that the tile has no button; the hand points at the tile all the same.
engine::Button* TutorialBlock::PointAtFirstOffer(engine::GameObject* popup) {
  engine::GameObject* tile = FirstStoreTile(popup);
  if (tile == nullptr) return nullptr;
  PointAt(TutorialCanvas::HandType::Select, tile, 150);
  return tile->getComponentInChildren<engine::Button>();
}

// With a null target the hand stays where it was, shown or hidden.
void TutorialBlock::PointAt(TutorialCanvas::HandType type, const engine::GameObject* target,
                            int size) {
  TutorialCanvas* overlay = Overlay();
  if (overlay == nullptr || target == nullptr) return;
  overlay->SetHand(type, target->transform().position());
  overlay->ResizeHand(size, size);
}

namespace {
CompassController* farmerCompass() {
  PlayerControl* farmer = GameManager::farmer.get();
  return farmer != nullptr ? farmer->Compass() : nullptr;
}
}  // namespace

// Callers can pass the first item of a list, or null when it is empty, without a check of their
// own.
void TutorialBlock::Guide(engine::GameObject* target) {
  CompassController* compass = farmerCompass();
  if (compass == nullptr) return;
  if (target == nullptr) {
    compass->Disable();
  } else {
    compass->Enable(target);
  }
}

void TutorialBlock::Unguide() {
  if (CompassController* compass = farmerCompass()) compass->Disable();
}

// `firstEvent` is taken by value because the routine goes on after the caller's argument may be
// gone. The carrots are gathered once, so those dropped later are not guided to. The compass isn't
// cleared at the end; that is left to the caller.
engine::Routine TutorialBlock::PickUpCarrots(std::string firstEvent) {
  std::vector<engine::Ref<DropItemControl>> carrots;
  for (DropItemControl* drop : LessonWorld::Drops(LessonWorld::kCarrotDropId))
    carrots.emplace_back(drop);
  engine::log::info("Carrots " + std::to_string(carrots.size()));
  const engine::Ref<ObjectPileUp> pile = LessonWorld::FarmerPile();
  bool first = true;
  while (!carrots.empty() && !LessonWorld::PileFull()) {
    // The front handle is live here: the list was either just gathered or just pruned, with no
    // wait in between.
    Guide(&carrots.front()->gameObject());
    co_await engine::wait::nextFrame();
    // Being on the pile means being a direct child of its transform. Without a pile, carrots leave
    // the list only by vanishing from the field.
    const engine::Transform* onto = pile ? &pile->transform() : nullptr;
    bool piled = false;
    std::erase_if(carrots, [onto, &piled](const engine::Ref<DropItemControl>& carrot) {
      // A drop that went back among the idle ones is gone from the field too.
      if (!carrot || !carrot->gameObject().activeInHierarchy()) return true;
      const bool onPile = onto != nullptr && carrot->transform().parent() == onto;
      piled = piled || onPile;
      return onPile;
    });
    // Sent once, even if several carrots land on the pile in the same frame. Carrots that merely
    // vanished don't count.
    if (piled && first) {
      first = false;
      AnalyticsManager::SendAnalytic(firstEvent);
    }
  }
}

// Without a manager the chain of lessons simply stops here.
void TutorialBlock::StartNext(TutorialBlock* next) {
  if (TutorialManager* manager = TutorialManager::main.get()) manager->Trigger(next);
}

void TutorialBlock::RecordDone() {
  if (TutorialManager* manager = TutorialManager::main.get()) manager->Finish(this);
}

}  // namespace pondaro
