#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/core/ICollidable.h"

namespace pondaro {

// A rock, a stump or a weed. This minimal version only logs what acts on it, until the breakables
// land.
class BreakableControl : public engine::Component, public ICollidable {
 public:
  template <class V>
  void fields(V&) {}

  void CollisionCheck(engine::GameObject* obj, const std::string& type) override;
  std::string Tag() override { return gameObject().tag(); }
  std::string Text() override { return gameObject().name(); }
  engine::AssetRef<engine::Sprite> Icon() override { return {}; }
  engine::Transform* GetTransform() override { return &transform(); }
};

}  // namespace pondaro
