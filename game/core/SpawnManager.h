#pragma once

#include <map>
#include <string>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace pondaro {

// A stand-alone template registry with the game manager's spawning, without the reuse of drops.
// Its registry is filled by whoever uses it.
class SpawnManager : public engine::Component {
 public:
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> prefabs;
  engine::Ref<engine::GameObject> spawn;

  template <class V>
  void fields(V&) {}

  bool CheckSpawns(const std::string& prefabName) const { return prefabs.contains(prefabName); }
  engine::GameObject* GetSpawn(const std::string& prefabName) const;
  engine::GameObject* SpawnObj(const engine::GameObject* prefab, engine::Transform* parent,
                               engine::Vec3 position);

  // A copy of the template at `position` with no rotation under `parent`, named exactly after
  // the template, so that a saved object finds its template again by its own name.
  static engine::GameObject* CreateNamed(engine::World& world, const engine::GameObject& prefab,
                                         engine::Transform* parent, engine::Vec3 position);
};

}  // namespace pondaro
