#pragma once

#include <string>

#include "engine/physics/Contact.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/ICollidable.h"

namespace pondaro {

// Passes the contacts of its own object on to another object's contact contract, as
// "TrigEnter", "TrigExit", "CollEnter" or "CollExit" followed by its collision name.
class CollisionPasser : public engine::Component {
 public:
  engine::Ref<engine::GameObject> targetObj;
  engine::Ref<ICollidable> reciever;
  std::string collisionType;

  template <class V>
  void fields(V& v) {
    v("targetObj", targetObj);
    v("collisionType", collisionType);
  }

  void onTriggerEnter(const engine::Contact& c) override { Pass(c, "TrigEnter"); }
  void onTriggerExit(const engine::Contact& c) override { Pass(c, "TrigExit"); }
  void onCollisionEnter(const engine::Contact& c) override { Pass(c, "CollEnter"); }
  void onCollisionExit(const engine::Contact& c) override { Pass(c, "CollExit"); }

 protected:
  void awake() override;

 private:
  void Pass(const engine::Contact& c, const std::string& kind);
};

}  // namespace pondaro
