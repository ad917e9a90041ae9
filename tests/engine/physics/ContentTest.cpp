// Physics components as content: registered by name, declared fields, copied by instantiation.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/EdgeShape.h"
#include "engine/physics/PolygonShape.h"
#include "engine/physics/VisibilityBox.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace physics_test {
namespace {

using engine::BodyKind;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

struct FieldNames {
  std::vector<std::string> names;
  template <class V>
  void operator()(const char* name, V&) {
    names.emplace_back(name);
  }
};

template <class T>
std::vector<std::string> fieldsOf() {
  T component;
  FieldNames v;
  component.fields(v);
  return v.names;
}

class ContentTest : public PhysicsFixture {};

TEST_F(ContentTest, EveryComponentIsRegisteredWithItsFields) {
  auto& registry = engine::ComponentRegistry::instance();
  for (const char* name : {"Body", "BoxShape", "CircleShape", "CapsuleShape", "PolygonShape",
                           "EdgeShape", "VisibilityBox"}) {
    const engine::ComponentType* type = registry.find(name);
    ASSERT_NE(type, nullptr) << name;
    ASSERT_TRUE(type->create) << name;
    auto made = type->create();
    EXPECT_EQ(registry.typeOf(*made), type) << name;
  }
  const std::vector<std::string> shape{"offset", "trigger", "friction", "bounciness"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> all = shape;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  EXPECT_EQ(fieldsOf<engine::Body>(),
            (std::vector<std::string>{"kind", "simulated", "freezeRotation", "mass",
                                      "linearDamping", "angularDamping"}));
  EXPECT_EQ(fieldsOf<engine::BoxShape>(), with({"size"}));
  EXPECT_EQ(fieldsOf<engine::CircleShape>(), with({"radius"}));
  EXPECT_EQ(fieldsOf<engine::CapsuleShape>(), with({"size", "direction"}));
  EXPECT_EQ(fieldsOf<engine::PolygonShape>(), with({"points"}));
  EXPECT_EQ(fieldsOf<engine::EdgeShape>(), with({"points", "loop"}));
  EXPECT_EQ(fieldsOf<engine::VisibilityBox>(), (std::vector<std::string>{"size", "offset"}));
}

TEST_F(ContentTest, InstantiatedCopiesCarryTheAuthoredValuesAndTheirOwnSimulation) {
  GameObject* prefab = world().createObject("Drop", nullptr, false);
  auto* b = prefab->addComponent<engine::Body>();
  b->setKind(BodyKind::Kinematic);
  b->setMass(3);
  b->setFreezeRotation(true);
  auto* c = prefab->addComponent<engine::CapsuleShape>();
  c->setSize({0.3f, 0.9f});
  c->setDirection(engine::CapsuleDirection::Horizontal);
  c->setTrigger(true);
  c->setOffset({0, 0.1f});
  prefab->addComponent<ContactLog>();

  GameObject* first = world().instantiate(*prefab, Vec3{0, 0, 0}, 0);
  GameObject* second = world().instantiate(*prefab, Vec3{5, 0, 0}, 0);
  first->setActive(true);
  second->setActive(true);
  EXPECT_EQ(first->name(), "Drop(Clone)");
  for (GameObject* copy : {first, second}) {
    const auto* cb = copy->getComponent<engine::Body>();
    const auto* cc = copy->getComponent<engine::CapsuleShape>();
    EXPECT_EQ(cb->kind(), BodyKind::Kinematic);
    EXPECT_FLOAT_EQ(cb->mass(), 3);
    EXPECT_TRUE(cb->freezeRotation());
    EXPECT_EQ(cc->size(), Vec2(0.3f, 0.9f));
    EXPECT_EQ(cc->direction(), engine::CapsuleDirection::Horizontal);
    EXPECT_TRUE(cc->isTrigger());
    EXPECT_TRUE(cc->inSimulation());
    EXPECT_EQ(cc->attachedBody(), cb);
  }
  EXPECT_FALSE(prefab->getComponent<engine::CapsuleShape>()->inSimulation());
  // Each copy moves on its own.
  body(first).setVelocity({0, 1});
  steps(10);
  EXPECT_NEAR(first->transform().position().y, 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(second->transform().position().y, 0);
  // A copy of a live object is a new, separate body too.
  GameObject* third = world().instantiate(*first, Vec3{10, 0, 0}, 0);
  steps(10);
  EXPECT_NEAR(third->transform().position().y, 0.2f, 1e-4f);  // its velocity was copied
  EXPECT_NEAR(first->transform().position().y, 0.4f, 1e-4f);
  EXPECT_EQ(physics().overlapCircle({10, 0.3f}, 0.01f).size(), 1u);
}

}  // namespace
}  // namespace physics_test
