#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ContactLog.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace physics_test {

// A headless world stepped one physics step per frame, with helpers that build bodies and shapes.
class PhysicsFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  engine::World& world() { return tw.world(); }
  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::of(tw.world()); }
  void steps(int n = 1) { tw.step(n, kStep); }

  // An object at `pos` with a box shape and a contact log; `kind` adds a body.
  engine::GameObject* box(const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                          std::optional<engine::BodyKind> kind, bool trigger = false,
                          engine::Transform* parent = nullptr);
  engine::GameObject* circle(const std::string& name, engine::Vec2 pos, float radius,
                             std::optional<engine::BodyKind> kind, bool trigger = false);

  static ContactLog& log(engine::GameObject* go) { return *go->getComponent<ContactLog>(); }
  static engine::Body& body(engine::GameObject* go) { return *go->getComponent<engine::Body>(); }

  testing_support::TestWorld tw;
};

}  // namespace physics_test
