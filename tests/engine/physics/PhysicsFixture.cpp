/*
 * Builds the objects the physics tests act on: each is created inactive, given its position,
 * optional body, shape and contact log, and only then switched on, so that its components go live
 * together with their settings already in place.
 */
#include "PhysicsFixture.h"

#include "engine/scene/World.h"

namespace physics_test {

using engine::GameObject;

GameObject* PhysicsFixture::box(const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                                std::optional<engine::BodyKind> kind, bool trigger,
                                engine::Transform* parent) {
  GameObject* go = world().createObject(name, parent, false);
  go->transform().setPosition(pos);
  // Without a kind no body is added and the shape stands alone, as the tests do for floors and
  // rocks.
  if (kind) go->addComponent<engine::Body>()->setKind(*kind);
  auto* shape = go->addComponent<engine::BoxShape>();
  shape->setSize(size);
  shape->setTrigger(trigger);
  go->addComponent<ContactLog>();
  go->setActive(true);
  return go;
}

GameObject* PhysicsFixture::circle(const std::string& name, engine::Vec2 pos, float radius,
                                   std::optional<engine::BodyKind> kind, bool trigger) {
  GameObject* go = world().createObject(name, nullptr, false);
  go->transform().setPosition(pos);
  if (kind) go->addComponent<engine::Body>()->setKind(*kind);
  auto* shape = go->addComponent<engine::CircleShape>();
  shape->setRadius(radius);
  shape->setTrigger(trigger);
  go->addComponent<ContactLog>();
  go->setActive(true);
  return go;
}

}  // namespace physics_test
