// Bodies and transforms in step both ways; move-to-position; shapes on child objects.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/scene/World.h"

namespace physics_test {
namespace {

using engine::BodyKind;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

class BodyMotionTest : public PhysicsFixture {};

TEST_F(BodyMotionTest, KinematicMoveToArrivesInOneStepAndKeepsItsVelocity) {
  GameObject* farmer = circle("Farmer", {1, 1}, 0.3f, BodyKind::Kinematic);
  engine::Body& b = body(farmer);
  b.moveTo({1.4f, 0.7f});
  b.moveTo({1.5f, 0.5f});  // the last call before the step wins
  EXPECT_EQ(farmer->transform().position().xy(), Vec2(1, 1));
  steps(1);
  EXPECT_NEAR(b.position().x, 1.5f, 1e-5f);
  EXPECT_NEAR(b.position().y, 0.5f, 1e-5f);
  EXPECT_NEAR(farmer->transform().position().x, 1.5f, 1e-5f);
  EXPECT_NEAR(farmer->transform().position().y, 0.5f, 1e-5f);
  EXPECT_EQ(b.velocity(), Vec2(0, 0));
  steps(3);
  EXPECT_NEAR(b.position().x, 1.5f, 1e-5f);

  // With a velocity of its own, the move is on top of it only for that step.
  b.setVelocity({1, 0});
  b.moveTo({2.5f, 0.5f});
  steps(1);
  EXPECT_NEAR(b.position().x, 2.5f, 1e-5f);
  EXPECT_EQ(b.velocity(), Vec2(1, 0));
  steps(1);
  EXPECT_NEAR(b.position().x, 2.52f, 1e-5f);
}

TEST_F(BodyMotionTest, KinematicMoveToPushesDynamicBodiesAndSensesOnTheWay) {
  GameObject* farmer = box("Farmer", {0, 0}, {1, 1}, BodyKind::Kinematic);
  GameObject* drop = circle("Drop", {1.2f, 0}, 0.2f, BodyKind::Dynamic);
  GameObject* plot = box("Plot", {2, 3}, {1, 1}, std::nullopt, true);
  for (int i = 1; i <= 20; ++i) {
    body(farmer).moveTo({0.05f * i, 0});
    steps(1);
  }
  EXPECT_NEAR(farmer->transform().position().x, 1, 1e-4f);
  EXPECT_GT(drop->transform().position().x, 1.65f);  // shoved ahead
  EXPECT_GE(log(drop).count("CollisionEnter", "Farmer"), 1);
  // On its way it crosses a static area, which senses it although neither body is dynamic.
  for (int i = 1; i <= 30; ++i) {
    body(farmer).moveTo({1 + 0.05f * i, 0.1f * i});
    steps(1);
  }
  EXPECT_EQ(log(plot).count("TriggerEnter", "Farmer"), 1);
  EXPECT_EQ(log(farmer).count("TriggerEnter", "Plot"), 1);
  EXPECT_EQ(log(farmer).count("TriggerExit", "Plot"), 0);
}

TEST_F(BodyMotionTest, PhysicsMovesTheObjectAndCodeMovesTheBody) {
  GameObject* duck = circle("Duck", {0, 0}, 0.25f, BodyKind::Dynamic);
  GameObject* fence = box("Fence", {5, 0}, {0.2f, 2}, std::nullopt);
  engine::Body& b = body(duck);
  b.setVelocity({2, 0});
  steps(10);
  EXPECT_NEAR(duck->transform().position().x, 0.4f, 1e-4f);

  // Put it next to the fence by code: the body follows, and the next step touches the fence.
  duck->transform().setPosition(Vec3{4.7f, 0, 3});
  EXPECT_NEAR(b.position().x, 4.7f, 1e-5f);
  b.setVelocity({0, 0});
  steps(1);
  EXPECT_EQ(log(duck).count("CollisionEnter", "Fence"), 1);
  EXPECT_FLOAT_EQ(duck->transform().position().z, 3);  // depth is the object's own

  // And a static shape moved by code is found at its new place.
  fence->transform().setPosition(Vec2{-5, 0});
  steps(2);
  EXPECT_EQ(log(duck).count("CollisionExit", "Fence"), 1);
  EXPECT_EQ(physics().overlapCircle({-5, 0.5f}, 0.1f).size(), 1u);
}

TEST_F(BodyMotionTest, RotationFollowsUnlessFrozen) {
  GameObject* spinner = box("Spinner", {0, 0}, {1, 0.2f}, BodyKind::Dynamic);
  engine::Body& b = body(spinner);
  b.setAngularVelocity(90);
  steps(50);
  EXPECT_NEAR(b.rotation(), 90 * (1 - 0.05f * 0.5f), 3);  // a little angular damping
  EXPECT_NEAR(spinner->transform().angle(), b.rotation(), 0.01f);
  b.setFreezeRotation(true);
  b.setAngularVelocity(90);
  const float before = spinner->transform().angle();
  steps(10);
  EXPECT_FLOAT_EQ(spinner->transform().angle(), before);
  // Turning the object by code turns the body.
  b.setRotation(30);
  EXPECT_NEAR(spinner->transform().angle(), 30, 1e-3f);
  EXPECT_NEAR(b.rotation(), 30, 1e-3f);
}

TEST_F(BodyMotionTest, ShapesOnChildObjectsRideOnTheBodyAbove) {
  GameObject* duck = circle("Duck", {0, 0}, 0.25f, BodyKind::Kinematic);
  GameObject* beak = box("Beak", {0.5f, 0}, {0.2f, 0.2f}, std::nullopt, true, &duck->transform());
  EXPECT_EQ(beak->getComponent<engine::Shape>()->attachedBody(), &body(duck));
  body(duck).setVelocity({0, 1});
  steps(50);
  EXPECT_NEAR(beak->transform().position().y, 1, 1e-3f);
  // The beak's shape is where its object is: a query there finds it.
  auto found = physics().overlapCircle({0.5f, 1}, 0.05f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], beak->getComponent<engine::Shape>());

  // Moving the child within the body rebuilds the shape there.
  beak->transform().setLocalPosition({-0.5f, 0, 0});
  EXPECT_EQ(physics().overlapCircle({-0.5f, 1}, 0.05f).size(), 1u);
  EXPECT_TRUE(physics().overlapCircle({0.5f, 1}, 0.05f).empty());

  // Taken out from under the body, it becomes static and stays behind.
  beak->transform().setParent(nullptr, true);
  steps(1);
  EXPECT_EQ(beak->getComponent<engine::Shape>()->attachedBody(), nullptr);
  steps(25);
  EXPECT_NEAR(beak->transform().position().y, 1, 0.03f);
  EXPECT_EQ(physics().overlapCircle({-0.5f, beak->transform().position().y}, 0.05f).size(), 1u);

  // Put under the body again, it rides along once more.
  beak->transform().setParent(&duck->transform(), true);
  steps(1);
  EXPECT_EQ(beak->getComponent<engine::Shape>()->attachedBody(), &body(duck));
}

TEST_F(BodyMotionTest, BodyAddedAboveAStaticShapeCarriesItAndRemovingItLeavesItStatic) {
  GameObject* cart = world().createObject("Cart");
  GameObject* bed = box("Bed", {0, 0}, {1, 1}, std::nullopt, false, &cart->transform());
  EXPECT_EQ(bed->getComponent<engine::Shape>()->attachedBody(), nullptr);
  auto* b = cart->addComponent<engine::Body>();
  b->setKind(BodyKind::Kinematic);
  EXPECT_EQ(bed->getComponent<engine::Shape>()->attachedBody(), b);
  b->setVelocity({1, 0});
  steps(25);
  EXPECT_NEAR(bed->transform().position().x, 0.5f, 1e-3f);
  world().destroy(b);
  steps(1);
  EXPECT_EQ(bed->getComponent<engine::Shape>()->attachedBody(), nullptr);
  const float x = bed->transform().position().x;
  steps(10);
  EXPECT_FLOAT_EQ(bed->transform().position().x, x);
  EXPECT_EQ(physics().overlapCircle({x, 0}, 0.05f).size(), 1u);
}

TEST_F(BodyMotionTest, ScaledAndMirroredObjectsScaleTheirShapes) {
  GameObject* duck = box("Duck", {0, 0}, {1, 1}, BodyKind::Kinematic);
  duck->transform().setLocalScale({-2, 1, 0});  // mirrored art, as the farm's animals face
  duck->getComponent<engine::BoxShape>()->setOffset({0.5f, 0});
  const engine::Bounds b = duck->getComponent<engine::Shape>()->bounds();
  EXPECT_NEAR(b.center.x, -1, 1e-5f);
  EXPECT_NEAR(b.extents.x, 1, 1e-5f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
  EXPECT_EQ(physics().overlapCircle({-1.8f, 0}, 0.05f).size(), 1u);
  EXPECT_TRUE(physics().overlapCircle({0.5f, 0}, 0.05f).empty());
  // A zero scale leaves nothing to simulate, without failing.
  duck->transform().setLocalScale({0, 1, 1});
  steps(1);
  EXPECT_FALSE(duck->getComponent<engine::Shape>()->inSimulation());
  duck->transform().setLocalScale({1, 1, 1});
  steps(1);
  EXPECT_TRUE(duck->getComponent<engine::Shape>()->inSimulation());
}

TEST_F(BodyMotionTest, MassIsTheBodysWhateverItsShapes) {
  // Two bodies of the same mass but very different sizes trade their speeds in a head-on hit.
  GameObject* big = circle("Big", {-2, 0}, 1.0f, BodyKind::Dynamic);
  GameObject* small = circle("Small", {1, 0}, 0.1f, BodyKind::Dynamic);
  for (GameObject* g : {big, small}) g->getComponent<engine::Shape>()->setBounciness(1);
  body(big).setVelocity({2, 0});
  steps(60);
  EXPECT_NEAR(body(big).velocity().x, 0, 0.05f);
  EXPECT_NEAR(body(small).velocity().x, 2, 0.05f);
}

}  // namespace
}  // namespace physics_test
