// Physics components as content: registered by name, declared fields, copied by instantiation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/LoadContext.h"
#include "engine/json/Json.h"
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

// A visitor for a component's fields() that keeps the declared names in order and ignores the
// values, so one operator fits every field type.
struct FieldNames {
  std::vector<std::string> names;
  template <class V>
  void operator()(const char* name, V&) {
    names.emplace_back(name);
  }
};

// Works on a default-constructed component that belongs to no object, so fields() has to be
// callable without one.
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
    // The checks below go through this pointer, so an unknown name ends the test here.
    ASSERT_NE(type, nullptr) << name;
    ASSERT_TRUE(type->create) << name;
    auto made = type->create();
    // Looks up the type from the instance just made, which must lead back to the same registry
    // entry, not merely an equal one.
    EXPECT_EQ(registry.typeOf(*made), type) << name;
  }
  // Every shape declares these four first and its own fields after them. The vectors are compared
  // in order, so a reordered declaration fails as well as a missing one.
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

TEST_F(ContentTest, FieldsLoadFromAuthoredValues) {
  // Returns the number of faults met while loading. The 99 for a component without a codec cannot
  // be mistaken for the 0 expected of good content, and it is a size_t so that both returns deduce
  // the same type.
  auto load = [](engine::Component& c, const char* json) {
    const engine::ComponentType* type = engine::ComponentRegistry::instance().typeOf(c);
    const engine::ComponentCodec* codec = type != nullptr ? engine::fieldCodecOf(*type) : nullptr;
    if (codec == nullptr) return size_t{99};
    engine::LoadContext ctx(nullptr, "Prefabs/Test.json");
    codec->load(c, *engine::parseJson(json), ctx);
    return ctx.faults();
  };
  engine::Body body;
  EXPECT_EQ(load(body, R"({"kind": "Kinematic", "freezeRotation": true, "mass": 2.5,
                           "linearDamping": 0.5, "simulated": false})"),
            0u);
  EXPECT_EQ(body.kind(), BodyKind::Kinematic);
  EXPECT_TRUE(body.freezeRotation());
  EXPECT_FLOAT_EQ(body.mass(), 2.5f);
  EXPECT_FLOAT_EQ(body.linearDamping(), 0.5f);
  EXPECT_FALSE(body.simulated());
  engine::EdgeShape edge;
  // The inherited shape fields and the edge's own are mixed in one object, so neither their order
  // nor which class declares them may matter to loading.
  EXPECT_EQ(load(edge, R"({"points": [[0, 0], [1, 0], [1, 1]], "loop": true, "trigger": true,
                           "offset": [0.5, -0.5], "friction": 0, "bounciness": 0.8})"),
            0u);
  EXPECT_EQ(edge.points().size(), 3u);
  EXPECT_TRUE(edge.loop());
  EXPECT_TRUE(edge.isTrigger());
  EXPECT_EQ(edge.offset(), Vec2(0.5f, -0.5f));
  EXPECT_FLOAT_EQ(edge.bounciness(), 0.8f);
  engine::CapsuleShape capsule;
  // An enum is authored by the name of its value, as with the body's kind above.
  EXPECT_EQ(load(capsule, R"({"size": [1, 0.4], "direction": "Horizontal"})"), 0u);
  EXPECT_EQ(capsule.direction(), engine::CapsuleDirection::Horizontal);
  EXPECT_EQ(capsule.size(), Vec2(1, 0.4f));
  // A kind that does not exist is a fault, not a crash.
  EXPECT_GT(load(body, R"({"kind": "Floating"})"), 0u);
}

// Content is outside input: values the simulation cannot take are ignored or left out, never fatal.
TEST_F(ContentTest, NonsenseValuesLeaveTheSimulationSound) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A starts out valid, so every bad value below reaches a live body and shape through its
  // setters. B, C and D are built with bad values instead.
  GameObject* a = box("A", {0, 0}, {1, 1}, BodyKind::Dynamic);
  auto& shapeA = *a->getComponent<engine::BoxShape>();
  shapeA.setFriction(-3);
  shapeA.setBounciness(nan);
  body(a).setMass(-1);
  body(a).setLinearDamping(-5);
  body(a).setAngularDamping(inf);
  body(a).setVelocity({nan, 1});
  body(a).moveTo({inf, 0});
  body(a).setPosition({nan, nan});
  // The width is not a number, so no geometry can be made. The component stays on its object but
  // must be left out of the simulation.
  GameObject* b = box("B", {0.5f, 0}, {nan, 1}, BodyKind::Dynamic);
  GameObject* c = world().createObject("C");
  // Two points enclose no area and one point makes no segment, so the polygon and the edge stay
  // out, while the capsule on the same object still gets in.
  c->addComponent<engine::PolygonShape>()->setPoints({{0, 0}, {1, 0}});
  c->addComponent<engine::EdgeShape>()->setPoints({{0, 0}});
  c->addComponent<engine::CapsuleShape>()->setSize({-1, -3});  // a negative size is its size
  GameObject* d = box("D", {inf, 0}, {1, 1}, BodyKind::Dynamic);
  body(d).setVelocity({1, 0});
  // Running on gives a stray NaN or infinity time to spread into positions before they are
  // checked.
  steps(30);
  EXPECT_FALSE(b->getComponent<engine::Shape>()->inSimulation());
  EXPECT_FALSE(c->getComponent<engine::PolygonShape>()->inSimulation());
  EXPECT_FALSE(c->getComponent<engine::EdgeShape>()->inSimulation());
  EXPECT_TRUE(c->getComponent<engine::CapsuleShape>()->inSimulation());
  // B and D are not in this list: B is judged by its shape being left out, and D by its body's
  // position below.
  for (GameObject* g : {a, c}) {
    const Vec3 p = g->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << g->name();
  }
  EXPECT_TRUE(std::isfinite(body(a).velocity().x));
  EXPECT_TRUE(std::isfinite(body(d).position().x));  // placed at the origin instead
  // Queries take outside values too, and a radius or centre that is not a number finds nothing.
  EXPECT_TRUE(physics().overlapCircle({0, 0}, nan).empty());
  EXPECT_TRUE(physics().overlapBox({nan, 0}, {1, 1}).empty());
}

TEST_F(ContentTest, InstantiatedCopiesCarryTheAuthoredValuesAndTheirOwnSimulation) {
  // Created inactive, so the prefab never enters the simulation itself. Its copies are inactive as
  // well until they are switched on below.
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

  // The copies are placed 5 apart so that they cannot touch each other.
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
    // The shape must attach to the body on its own copy, since sharing the prefab's would tie the
    // copies together.
    EXPECT_EQ(cc->attachedBody(), cb);
  }
  EXPECT_FALSE(prefab->getComponent<engine::CapsuleShape>()->inSimulation());
  // Each copy moves on its own.
  body(first).setVelocity({0, 1});
  steps(10);
  // Ten steps of 0.02 s at speed 1 make 0.2. The second copy, which was given no velocity, must
  // stay at 0.
  EXPECT_NEAR(first->transform().position().y, 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(second->transform().position().y, 0);
  // A copy of a live object is a new, separate body too.
  GameObject* third = world().instantiate(*first, Vec3{10, 0, 0}, 0);
  // The first is already at 0.2 when it is copied, while the third starts at y = 0. Another 0.2
  // each brings them to 0.4 and 0.2.
  steps(10);
  EXPECT_NEAR(third->transform().position().y, 0.2f, 1e-4f);  // its velocity was copied
  EXPECT_NEAR(first->transform().position().y, 0.4f, 1e-4f);
  // The capsule's offset of 0.1 puts its centre at 0.2 + 0.1 = 0.3. Finding exactly one shape
  // there shows that the simulated geometry moved with the object.
  EXPECT_EQ(physics().overlapCircle({10, 0.3f}, 0.01f).size(), 1u);
}

}  // namespace
}  // namespace physics_test
