#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace pondaro {

class ItemObj;

// The game's publish-and-subscribe hub. Listeners subscribe when they first become active; a
// scene reload brings a fresh hub with empty lists.
class EventManager : public engine::Component {
 public:
  // Set when the hub is created and again when it first becomes active; the last one wins.
  static engine::Ref<EventManager> main;

  engine::Event<> onUpdatetxt;
  engine::Event<> onInputDown;
  engine::Event<> onInputHold;
  engine::Event<> onInputHoldUp;
  engine::Event<> onInputHoldSwipe;
  engine::Event<> onInputUp;
  engine::Event<> onInputTap;
  engine::Event<> onMenuOn;
  engine::Event<> onUpgrade;
  engine::Event<engine::GameObject*> OnSelectdObj;
  engine::Event<int> OnLevelUp;
  engine::Event<> onToolChange;
  engine::Event<> onSaveData;
  engine::Event<> onReloadData;
  engine::Event<ItemObj*, int> onAddToInventory;

  EventManager() = default;
  // A copy (a template instance) starts with no listeners of its own.
  EventManager(const EventManager&) : engine::Component() {}

  template <class V>
  void fields(V&) {}

  void Updatetxt() { onUpdatetxt.raise(); }
  void InputDown() { onInputDown.raise(); }
  void InputHold() { onInputHold.raise(); }
  void InputHoldUp() { onInputHoldUp.raise(); }
  void InputHoldSwipe() { onInputHoldSwipe.raise(); }
  void InputUp() { onInputUp.raise(); }
  void InputTap() { onInputTap.raise(); }
  void MenuOn() { onMenuOn.raise(); }
  void Upgrade() { onUpgrade.raise(); }
  void SelectdObj(engine::GameObject* obj) { OnSelectdObj.raise(obj); }
  void LevelUp(int ammount) { OnLevelUp.raise(ammount); }
  void ToolChange() { onToolChange.raise(); }
  void SaveData() { onSaveData.raise(); }
  void ReloadData() { onReloadData.raise(); }
  void AddToInventory(ItemObj* item, int amount) { onAddToInventory.raise(item, amount); }

 protected:
  void awake() override { main = this; }
  void start() override { main = this; }
};

}  // namespace pondaro
