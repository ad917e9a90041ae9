// Switching a body's kind and a shape's trigger flag while they touch.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::BodyKind;
using engine::GameObject;

class RuntimeSwitchTest : public PhysicsFixture {};

TEST_F(RuntimeSwitchTest, TriggerFlagEndsTheContactAndStartsItInTheOtherKind) {
  GameObject* crate = box("Crate", {0, 0}, {1, 1}, BodyKind::Dynamic);
  GameObject* floor = box("Floor", {0, -0.95f}, {4, 1}, std::nullopt);
  steps(2);
  ASSERT_EQ(log(crate).sequence(),
            (std::vector<std::string>{"CollisionEnter:Floor", "CollisionStay:Floor"}));
  log(crate).clear();
  log(floor).clear();

  crate->getComponent<engine::Shape>()->setTrigger(true);
  steps(2);
  const std::vector<std::string> toTrigger{"CollisionExit:Floor", "TriggerEnter:Floor",
                                           "TriggerStay:Floor"};
  EXPECT_EQ(log(crate).sequence(), toTrigger);
  EXPECT_EQ(
      log(floor).sequence(),
      (std::vector<std::string>{"CollisionExit:Crate", "TriggerEnter:Crate", "TriggerStay:Crate"}));
  log(crate).clear();

  floor->getComponent<engine::Shape>()->setTrigger(true);  // both triggers: still a trigger contact
  steps(1);
  EXPECT_EQ(log(crate).sequence(), std::vector<std::string>{"TriggerStay:Floor"});
  log(crate).clear();

  floor->getComponent<engine::Shape>()->setTrigger(false);
  crate->getComponent<engine::Shape>()->setTrigger(false);
  steps(1);
  EXPECT_EQ(log(crate).sequence(),
            (std::vector<std::string>{"TriggerExit:Floor", "CollisionEnter:Floor"}));
}

TEST_F(RuntimeSwitchTest, BodyKindDecidesWhatKeepsTouching) {
  GameObject* drop = circle("Drop", {0, 0}, 0.3f, BodyKind::Dynamic);
  GameObject* rock = box("Rock", {0.5f, 0}, {0.5f, 0.5f}, std::nullopt);
  GameObject* plot = box("Plot", {0, 0}, {2, 2}, std::nullopt, true);
  steps(1);
  ASSERT_EQ(log(drop).count("CollisionEnter", "Rock"), 1);
  ASSERT_EQ(log(drop).count("TriggerEnter", "Plot"), 1);
  engine::Body& b = body(drop);
  b.setVelocity({0, 0});

  // Kinematic: no longer pushed by the rock (the collision ends), still inside the plot's area.
  b.setKind(BodyKind::Kinematic);
  b.setVelocity({0, 0});
  steps(2);
  EXPECT_EQ(log(drop).count("CollisionExit", "Rock"), 1);
  EXPECT_EQ(log(drop).count("TriggerExit", "Plot"), 0);
  EXPECT_EQ(log(plot).count("TriggerStay", "Drop"), 2);

  // Static: a static shape does not meet another static one, so the plot lets go.
  b.setKind(BodyKind::Static);
  steps(1);
  EXPECT_EQ(log(drop).count("TriggerExit", "Plot"), 1);
  EXPECT_EQ(log(rock).count("CollisionEnter"), 1);

  // Dynamic again: everything begins anew, and the body moves under its velocity.
  b.setKind(BodyKind::Dynamic);
  steps(1);
  EXPECT_EQ(log(drop).count("TriggerEnter", "Plot"), 2);
  EXPECT_EQ(log(drop).count("CollisionEnter", "Rock"), 2);
  b.setVelocity({-2, 0});
  const float x = drop->transform().position().x;
  steps(5);
  EXPECT_LT(drop->transform().position().x, x - 0.1f);
}

TEST_F(RuntimeSwitchTest, StaticBodyStaysWhereItIsPut) {
  GameObject* post = box("Post", {0, 0}, {1, 1}, BodyKind::Static);
  engine::Body& b = body(post);
  b.setVelocity({5, 0});
  steps(5);
  EXPECT_FLOAT_EQ(post->transform().position().x, 0);
  b.setKind(BodyKind::Kinematic);
  b.setVelocity({5, 0});
  steps(5);
  EXPECT_NEAR(post->transform().position().x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
