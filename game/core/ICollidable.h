#pragma once

#include <string>

#include "engine/content/AssetRef.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace pondaro {

// How the farmer, the input and the contact relays act on a farm object without knowing its class.
class ICollidable {
 public:
  virtual ~ICollidable() = default;
  // `obj` touched or acted on this object; `type` says how ("TrigEnter" + relay name, a tool
  // kind's name, "ActionSelect", ...). Unknown kinds are ignored.
  virtual void CollisionCheck(engine::GameObject* obj, const std::string& type) = 0;
  virtual std::string Tag() = 0;
  virtual std::string Text() = 0;
  virtual engine::AssetRef<engine::Sprite> Icon() = 0;
  virtual engine::Transform* GetTransform() = 0;
};

}  // namespace pondaro
