/*
 * Finds the target's contract once in awake, then forwards contacts as one joined string:
 * "TrigEnter" with collision name "Egg" arrives as "TrigEnterEgg". Without a contract the contact
 * is dropped.
 */
#include "game/core/CollisionPasser.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

void CollisionPasser::awake() {
  engine::GameObject* target = targetObj.get();
  reciever = target ? target->getComponent<ICollidable>() : nullptr;
}

void CollisionPasser::Pass(const engine::Contact& c, const std::string& kind) {
  if (ICollidable* to = reciever.get()) to->CollisionCheck(c.otherObject, kind + collisionType);
}

ENGINE_REGISTER_COMPONENT(CollisionPasser, "CollisionPasser") {}

}  // namespace pondaro
