/*
 * Looks templates up by name and creates named copies of them in the world. GetSpawn yields null
 * for an unknown name, and SpawnObj accepts that null, so the two can be chained without a check
 * between them.
 */
#include "game/core/SpawnManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace pondaro {

engine::GameObject* SpawnManager::GetSpawn(const std::string& prefabName) const {
  const auto it = prefabs.find(prefabName);
  return it == prefabs.end() ? nullptr : it->second.get();
}

engine::GameObject* SpawnManager::SpawnObj(const engine::GameObject* prefab,
                                           engine::Transform* parent, engine::Vec3 position) {
  // A null template leaves spawn pointing at the last object made.
  if (prefab == nullptr) return nullptr;
  engine::GameObject* made = CreateNamed(world(), *prefab, parent, position);
  spawn = made;
  return made;
}

engine::GameObject* SpawnManager::CreateNamed(engine::World& world,
                                              const engine::GameObject& prefab,
                                              engine::Transform* parent, engine::Vec3 position) {
  engine::GameObject* made = world.instantiate(prefab, position, 0, parent);
  made->setName(prefab.name());
  return made;
}

ENGINE_REGISTER_COMPONENT(SpawnManager, "SpawnManager") {}

}  // namespace pondaro
