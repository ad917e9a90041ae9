#include "game/screens/MenuManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/PopupClass.h"

namespace pondaro {

engine::Ref<MenuManager> MenuManager::main;

void MenuManager::start() {
  SetDisplayValues();
  if (EventManager* hub = EventManager::main.get()) {
    hub->onUpdatetxt.add(this, &MenuManager::SetDisplayValues);
  }
}

void MenuManager::SetDisplayValues() {
  UserManager* user = UserManager::main.get();
  const ItemObj* coins =
      InventoryManager::main ? InventoryManager::ReturnItem("Coins", false) : nullptr;
  for (const auto& ref : textDisplays) {
    engine::Text* label = ref.get();
    if (label == nullptr || label->name() != "CurrencyTxt" || user == nullptr || coins == nullptr) {
      continue;
    }
    label->setText(std::to_string(user->GetItem(coins)->amount));
  }
}

PopupClass* MenuManager::GetMenu(const std::string& mName) {
  const auto it = PopupClass::pops.find(mName);
  return it == PopupClass::pops.end() ? nullptr : it->second.get();
}

void MenuManager::MenuCall(const std::string& mName, const std::string& trigger) {
  engine::log::info("MenuManager.MenuCall " + mName + " " + trigger);
  PopupClass* popup = GetMenu(mName);
  if (popup == nullptr) return;
  if (trigger == "Enter") popup->OnMenu();
  if (trigger == "Exit") popup->OffMenu();
}

void MenuManager::QuickMenuCall(const std::string& mName) {
  engine::log::info("MenuManager.QuickMenuCall " + mName);
  PopupClass* popup = GetMenu(mName);
  if (popup == nullptr) return;
  if (popup->IsOpen()) {
    popup->OffMenu();
  } else {
    popup->OnMenu();
  }
}

ENGINE_REGISTER_COMPONENT(MenuManager, "MenuManager") {
  b.op("SetDisplayValues", &MenuManager::SetDisplayValues);
  b.op("QuickMenuCall", [](engine::Component&, const engine::CallArg& arg) {
    if (const auto* name = std::get_if<std::string>(&arg)) MenuManager::QuickMenuCall(*name);
  });
}

}  // namespace pondaro
