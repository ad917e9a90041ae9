/*
 * Indexes the loaded visual configurations by id in awake, so Find has nothing to return before
 * that has run.
 */
#include "game/persistence/DataBaseManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"

namespace pondaro {

engine::Ref<DataBaseManager> DataBaseManager::main;

void DataBaseManager::awake() {
  main = this;
  visualConfigLists.clear();
  for (auto& config : engine::loadAll<VisualConfigList>("VisualConfigs")) {
    // The first configuration of an id wins.
    visualConfigLists.try_emplace(config->id, config);
  }
  engine::log::info("Loaded " + std::to_string(visualConfigLists.size()));
}

VisualConfigList* DataBaseManager::Find(const std::string& id) const {
  const auto it = visualConfigLists.find(id);
  // The map keeps its share of the ownership; callers get a plain pointer and must not delete it.
  return it == visualConfigLists.end() ? nullptr : it->second.get();
}

ENGINE_REGISTER_COMPONENT(DataBaseManager, "DataBaseManager") {}

}  // namespace pondaro
