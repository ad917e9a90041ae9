#include "game/screens/PopupClass.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace pondaro {

std::map<std::string, engine::Ref<PopupClass>> PopupClass::pops;

void PopupClass::start() {
  pops.try_emplace(gameObject().name(), this);
  HardOff();
}

void PopupClass::Show(bool on) {
  if (engine::CanvasGroup* group = popupGroup.get()) {
    group->alpha = on ? 1.0f : 0.0f;
    group->interactable = on;
    group->blocksRaycasts = on;
  }
  gameObject().setActive(on);
}

bool PopupClass::IsOpen() const {
  const engine::CanvasGroup* group = popupGroup.get();
  return gameObject().activeSelf() && (group == nullptr || group->interactable);
}

void PopupClass::OnMenu() {
  engine::log::info("PopupClass.OnMenu " + name());
  Show(true);
  GameManager::SetState(menuCheck ? GameManager::gamestate::Menu : GameManager::state);
  if (EventManager* hub = EventManager::main.get()) hub->MenuOn();
}

void PopupClass::OffMenu() {
  if (IsOpen()) engine::log::info("PopupClass.OffMenu " + name());
  Show(false);
  GameManager::SetState(GameManager::gamestate::Play);
}

void PopupClass::HardOn() {
  engine::log::info("PopupClass.HardOn " + name());
  Show(true);
  if (EventManager* hub = EventManager::main.get()) hub->MenuOn();
}

void PopupClass::HardOff() { Show(false); }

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
}

}  // namespace pondaro
