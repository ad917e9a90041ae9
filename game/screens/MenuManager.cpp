/*
 * Keeps the coin and upgrade-cost labels current and passes open and close triggers to popups.
 * Label text is rebuilt at start and again when the event hub raises onUpdatetxt, so a change of
 * coins shows once that event has fired. The calls that send triggers are static, go through
 * `main` and reach no popup while there is no manager. They act on all popups that share a name,
 * whereas GetMenu takes a single one from PopupClass's own registry.
 */
#include "game/screens/MenuManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Prefs.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/farm/UpgradableControl.h"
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

// Uses GameManager::upgrade without a null test, so the caller must have checked it first, as
// SetDisplayValues does.
std::string MenuManager::UpgradeCostText() {
  const UpgradableControl* building = GameManager::upgrade.get();
  const size_t next = static_cast<size_t>(building->currentconfig) + 1;
  // The test for a negative index is needed besides the size test: a currentconfig of -1 gives
  // next = 0, which would pass as valid. With three configs, currentconfig 1 shows the cost of
  // configs[2], and 2 gives "Completed!".
  if (building->currentconfig < 0 || next >= building->configs.size()) return "Completed!";
  const int cost = building->configs[next].cost;
  return cost == 0 ? "Free" : std::to_string(cost) + "<sprite=7>";
}

void MenuManager::SetDisplayValues() {
  UserManager* user = UserManager::main.get();
  const ItemObj* coins =
      InventoryManager::main ? InventoryManager::ReturnItem("Coins", false) : nullptr;
  for (const auto& ref : textDisplays) {
    engine::Text* label = ref.get();
    if (label == nullptr) continue;
    // A label whose data source is absent keeps its previous text.
    if (label->name() == "CurrencyTxt" && user != nullptr && coins != nullptr) {
      label->setText(std::to_string(user->GetItem(coins)->amount));
    } else if (label->name() == "UpgradeCost" && GameManager::upgrade) {
      label->setText(UpgradeCostText());
    }
  }
}

void MenuManager::ClearPref() {
  engine::log::info("MenuManager.ClearPref");
  engine::prefs().deleteAll();
}

template <class F>
void MenuManager::ForEachNamed(const std::string& mName, F&& call) {
  MenuManager* manager = main.get();
  if (manager == nullptr) return;
  // A snapshot: a popup may register while another one opens.
  const std::vector<engine::Ref<PopupClass>> popups = manager->menus;
  for (const auto& ref : popups) {
    // A reference to a popup that is gone resolves to null and is passed over.
    if (PopupClass* popup = ref.get(); popup != nullptr && popup->gameObject().name() == mName) {
      call(*popup);
    }
  }
}

void MenuManager::MenuCall(const std::string& mName, const std::string& trigger) {
  engine::log::info("MenuManager.MenuCall " + mName + " " + trigger);
  ForEachNamed(mName, [&](PopupClass& popup) { popup.CallAnim(trigger); });
}

void MenuManager::QuickMenuCall(const std::string& mName) {
  engine::log::info("MenuManager.QuickMenuCall " + mName);
  // The state is read per popup, so two of the same name in opposite states swap.
  ForEachNamed(mName, [](PopupClass& popup) { popup.CallAnim(popup.IsOpen() ? "Exit" : "Enter"); });
}

void MenuManager::CloseMenus() {
  MenuManager* manager = main.get();
  if (manager == nullptr) return;
  const std::vector<engine::Ref<PopupClass>> popups = manager->menus;
  for (const auto& ref : popups) {
    // Popups that are already closed get the trigger too; each runs OffMenu, which sets the Play
    // state and raises OnOffMenu.
    if (PopupClass* popup = ref.get()) popup->CallAnim("Exit");
  }
}

PopupClass* MenuManager::GetMenu(const std::string& mName) {
  // The registry keeps the first popup of each name, as the menu list has them.
  const auto it = PopupClass::pops.find(mName);
  // An entry can outlive its popup, so the result may be null even when the name is found.
  return it == PopupClass::pops.end() ? nullptr : it->second.get();
}

ENGINE_REGISTER_COMPONENT(MenuManager, "MenuManager") {
  b.op("SetDisplayValues", &MenuManager::SetDisplayValues);
  b.op("ClearPref", &MenuManager::ClearPref);
  b.op("CloseMenus", [](engine::Component&, const engine::CallArg&) { MenuManager::CloseMenus(); });
  b.op("QuickMenuCall", [](engine::Component&, const engine::CallArg& arg) {
    if (const auto* name = std::get_if<std::string>(&arg)) MenuManager::QuickMenuCall(*name);
  });
}

}  // namespace pondaro
