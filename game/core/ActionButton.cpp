/*
 * Turns the end of a touch into an offered action. SetButton takes the farmer's target as the
 * selection, Describe picks an icon and a text by the target's tag, and On opens the popup. A
 * later TapAction passes "ActionSelect" to the selected object and clears the selection, while a
 * hold-swipe merely closes the popup. Both touch events are subscribed in start, so the event hub
 * must exist by then.
 */
#include "game/core/ActionButton.h"

#include <filesystem>

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/SpawnEgg.h"
#include "game/farm/UpgradableControl.h"
#include "game/screens/PopupClass.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

engine::Ref<ActionButton> ActionButton::main;

void ActionButton::start() {
  if (!main) main = this;
  if (EventManager* hub = EventManager::main.get()) {
    hub->onInputHoldSwipe.add(this, &ActionButton::Off);
    hub->onInputUp.add(this, &ActionButton::SetButton);
  }
}

void ActionButton::onDestroy() {
  // Only the registered button clears the pointer, so destroying a second one leaves the first
  // reachable.
  if (main.get() == this) main.reset();
}

void ActionButton::Off() {
  if (PopupClass* popup = pop.get()) popup->OffMenu();
}

engine::AssetRef<engine::Sprite> ActionButton::IconAt(size_t index) const {
  return index < icons.size() ? icons[index] : engine::AssetRef<engine::Sprite>();
}

engine::AssetRef<engine::Sprite> ActionButton::IconGet(const std::string& sName) const {
  for (const auto& icon : icons) {
    // Compares the last path part with its extension: "ui/egg.png" is found as "egg.png", not as
    // "egg".
    if (std::filesystem::path(icon.path()).filename().string() == sName) return icon;
  }
  return {};
}

bool ActionButton::Describe(ICollidable& target) {
  engine::GameObject& obj = target.GetTransform()->gameObject();
  const std::string tag = target.Tag();
  if (tag == "Egg") {
    const SpawnEgg* egg = obj.getComponent<SpawnEgg>();
    if (egg != nullptr && egg->time < 0) return false;
    engine::log::info("Open menu");
    btnIcon = IconAt(0);
    btnText = "Hatch";
  } else if (tag == "Deco") {
    engine::log::info("this Deco selected: " + obj.name());
    btnIcon = IconAt(1);
    btnText = "Move";
  } else if (tag == "Build") {
    const UpgradableControl* building = GameManager::upgrade.get();
    // The offer is for the level after the current one: with three configs and currentconfig 1,
    // the text shows the cost of configs[2]; at 2, next is 3 and nothing is offered. The building
    // comes from GameManager::upgrade, not from the target.
    const size_t next = building ? static_cast<size_t>(building->currentconfig) + 1 : 0;
    if (building == nullptr || building->currentconfig < 0 || next >= building->configs.size()) {
      select.reset();
      return false;
    }
    btnIcon = IconAt(2);
    btnText =
        "Repairs\n" + std::to_string(building->configs[next].cost) + "<sprite name=Icon_Coin>";
  } else if (tag == "Mob") {
    btnIcon = target.Icon();
    btnText = "Pet";
  } else {
    select.reset();
    return false;
  }
  return true;
}

void ActionButton::SetButton() {
  const TutorialManager* tutorial = TutorialManager::main.get();
  PlayerControl* farmer = GameManager::farmer.get();
  const bool offered = tutorial != nullptr && tutorial->tutorialFinished && farmer != nullptr &&
                       !farmer->HasTool(ToolClass::tools::plow);
  // An unfinished tutorial or a plow in the farmer's tools empties the selection, so a later
  // TapAction finds nothing to act on.
  select = offered ? farmer->objTarget : engine::Ref<ICollidable>();
  ICollidable* target = select.get();
  if (target == nullptr || GameManager::state == GameManager::gamestate::Menu ||
      target->GetTransform() == nullptr) {
    return;
  }
  if (!Describe(*target)) return;
  if (PopupClass* popup = pop.get()) {
    popup->SetIcon("ActIcon", btnIcon);
    popup->SetTxt("ActText", btnText);
  }
  On();
}

void ActionButton::On() {
  PopupClass* popup = pop.get();
  if (select && popup != nullptr) popup->OnMenu();
}

void ActionButton::TapAction() {
  ICollidable* target = select.get();
  if (target == nullptr) return;
  PlayerControl* farmer = GameManager::farmer.get();
  // Cleared before the check, so that a target assigned to the farmer during CollisionCheck is
  // kept.
  if (farmer != nullptr) farmer->objTarget.reset();
  target->CollisionCheck(farmer ? &farmer->gameObject() : nullptr, "ActionSelect");
  select.reset();
}

ENGINE_REGISTER_COMPONENT(ActionButton, "ActionButton") {
  b.op("TapAction", &ActionButton::TapAction);
  b.op("SetButton", &ActionButton::SetButton);
  b.op("Off", &ActionButton::Off);
}

}  // namespace pondaro
