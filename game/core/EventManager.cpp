/*
 * Defines the shared hub reference and registers the hub's raise methods by name, so that bound
 * actions can fire the same events as code does. AddToInventory, which takes an item and an
 * amount, is not registered and can only be called from code.
 */
#include "game/core/EventManager.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

engine::Ref<EventManager> EventManager::main;

ENGINE_REGISTER_COMPONENT(EventManager, "EventManager") {
  b.op("Updatetxt", &EventManager::Updatetxt);
  b.op("InputDown", &EventManager::InputDown);
  b.op("InputHold", &EventManager::InputHold);
  b.op("InputHoldUp", &EventManager::InputHoldUp);
  b.op("InputHoldSwipe", &EventManager::InputHoldSwipe);
  b.op("InputUp", &EventManager::InputUp);
  b.op("InputTap", &EventManager::InputTap);
  b.op("MenuOn", &EventManager::MenuOn);
  b.op("Upgrade", &EventManager::Upgrade);
  b.op("SelectdObj", &EventManager::SelectdObj);
  b.op("LevelUp", &EventManager::LevelUp);
  b.op("ToolChange", &EventManager::ToolChange);
  b.op("SaveData", &EventManager::SaveData);
  b.op("ReloadData", &EventManager::ReloadData);
}

}  // namespace pondaro
