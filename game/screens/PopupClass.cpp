#include "game/screens/PopupClass.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/screens/MenuManager.h"

namespace pondaro {

std::map<std::string, engine::Ref<PopupClass>> PopupClass::pops;

void PopupClass::start() {
  HardOff();
  AddToManager();
  // An animated popup stays on, transparent and letting the pointer through, so that its
  // animation can bring it in.
  if (anim) gameObject().setActive(true);
}

void PopupClass::AddToManager() {
  if (MenuManager* manager = MenuManager::main.get()) {
    const bool listed = std::any_of(manager->menus.begin(), manager->menus.end(),
                                    [this](const auto& popup) { return popup.get() == this; });
    if (!listed) manager->menus.emplace_back(this);
  }
  // The first popup of a name wins; one that is gone gives its name up.
  auto [entry, added] = pops.try_emplace(gameObject().name(), this);
  if (!added && !entry->second) entry->second = this;
}

void PopupClass::Interactive(bool on) {
  if (engine::CanvasGroup* group = popupGroup.get()) {
    group->interactable = on;
    group->blocksRaycasts = on;
  }
}

void PopupClass::Opacity(float alpha) {
  if (engine::CanvasGroup* group = popupGroup.get()) group->alpha = alpha;
}

void PopupClass::Trigger(const std::string& trigger) {
  if (engine::Animator* animator = anim.get()) animator->setTrigger(trigger);
}

void PopupClass::MenuState(bool opening) const {
  GameManager::SetState(menuCheck && opening ? GameManager::gamestate::Menu : GameManager::state);
}

void PopupClass::RaiseMenuOn() {
  if (EventManager* hub = EventManager::main.get()) hub->MenuOn();
}

bool PopupClass::IsOpen() const {
  const engine::CanvasGroup* group = popupGroup.get();
  return group != nullptr ? group->interactable : gameObject().activeSelf();
}

void PopupClass::OnMenu() {
  engine::log::info("PopupClass.OnMenu " + name());
  // Switching the object off and on starts its animation over.
  gameObject().setActive(false);
  gameObject().setActive(true);
  Interactive(true);
  if (anim) {
    Trigger("Enter");
  } else {
    // Nothing else would make a popup without animation visible again.
    Opacity(1);
  }
  MenuState(true);
  RaiseMenuOn();
}

void PopupClass::OffMenu() {
  const bool wasOpen = IsOpen();
  if (wasOpen) engine::log::info("PopupClass.OffMenu " + name());
  Interactive(false);
  if (anim) {
    const engine::CanvasGroup* group = popupGroup.get();
    // A popup opened in this very frame is still transparent, yet its "Enter" is on the way.
    if (wasOpen || (group != nullptr && group->alpha > 0)) Trigger("Exit");
  } else {
    // Without an animation nothing would hide it.
    gameObject().setActive(false);
  }
  GameManager::SetState(GameManager::gamestate::Play);
  OnOffMenu.raise();
}

void PopupClass::HardOn() {
  engine::log::info("PopupClass.HardOn " + name());
  gameObject().setActive(true);
  Interactive(true);
  Opacity(1);
  // Its animation would keep it hidden while it takes the pointer.
  if (anim) Trigger("Enter");
  RaiseMenuOn();
}

void PopupClass::HardOff() {
  gameObject().setActive(false);
  Interactive(false);
  Opacity(0);
}

void PopupClass::CallAnim(const std::string& trigger) {
  if (trigger == "Enter") {
    OnMenu();
  } else if (trigger == "Exit") {
    OffMenu();
  } else {
    CallMenuAnim(trigger, trigger.find("Enter") != std::string::npos);
  }
}

void PopupClass::CallMenuAnim(const std::string& trigger, bool active) {
  Trigger(trigger);
  Interactive(active);
  if (anim) {
    Opacity(active ? 1.0f : 0.0f);
  } else {
    gameObject().setActive(false);
    if (active) {
      gameObject().setActive(true);
      Opacity(1);
    }
  }
  MenuState(active);
  if (active) RaiseMenuOn();
}

void PopupClass::SetTxt(const std::string& setName, const std::string& newText) {
  for (const auto& label : texts) {
    if (engine::Text* t = label.get(); t != nullptr && t->name() == setName) {
      t->setText(newText);
      return;
    }
  }
}

void PopupClass::SetIcon(const std::string& setName,
                         const engine::AssetRef<engine::Sprite>& newIcon) {
  for (const auto& image : imgs) {
    if (engine::Image* i = image.get(); i != nullptr && i->name() == setName) {
      i->sprite = newIcon;
      return;
    }
  }
}

ENGINE_REGISTER_COMPONENT(PopupClass, "PopupClass") {
  b.op("OnMenu", &PopupClass::OnMenu);
  b.op("OffMenu", &PopupClass::OffMenu);
  b.op("HardOn", &PopupClass::HardOn);
  b.op("HardOff", &PopupClass::HardOff);
  b.op("CallAnim", &PopupClass::CallAnim);
}

}  // namespace pondaro
