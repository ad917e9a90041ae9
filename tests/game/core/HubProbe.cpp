/*
 * Subscribes the probe to the hub's save and reload events when it starts, and keeps them in a
 * function-local static list.
 */
#include "HubProbe.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/EventManager.h"

namespace game_test {

std::vector<std::string>& HubProbe::Events() {
  static std::vector<std::string> events;
  return events;
}

void HubProbe::start() {
  pondaro::EventManager::main->onSaveData.add(this, &HubProbe::Saved);
  pondaro::EventManager::main->onReloadData.add(this, &HubProbe::Reloaded);
}

ENGINE_REGISTER_COMPONENT(HubProbe, "HubProbe") {}

}  // namespace game_test
