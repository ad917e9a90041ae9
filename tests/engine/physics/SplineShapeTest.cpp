// The spline shape: editable points, a collider that follows them, thin or solid.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/SplineShape.h"
#include "engine/scene/World.h"

namespace physics_test {
namespace {

using engine::BodyKind;
using engine::GameObject;
using engine::SplineShape;
using engine::Vec2;

class SplineShapeTest : public PhysicsFixture {
 protected:
  // Points are relative to the object: a fence at (1, 1) with a point (2, 0) reaches (3, 1) in the
  // world.
  SplineShape* line(Vec2 at, std::vector<Vec2> points, float thickness = 0) {
    GameObject* go = world().createObject("Fence");
    go->transform().setPosition({at.x, at.y, 0});
    auto* shape = go->addComponent<SplineShape>();
    shape->setPoints(std::move(points));
    shape->setThickness(thickness);
    go->addComponent<ContactLog>();
    return shape;
  }
};

TEST_F(SplineShapeTest, TheColliderFollowsEveryEditOfThePoints) {
  // Starts as a stub from (1, 1) to (1, 1.1), well clear of the probe around (3, 1).
  SplineShape* fence = line({1, 1}, {{0, 0}, {0, 0.1f}});
  steps(1);
  EXPECT_TRUE(physics().overlapCircle({3, 1}, 0.2f).empty());
  const uint64_t before = fence->revision();
  fence->setPosition(1, {2, 0});  // the line now reaches (3, 1) in the world
  EXPECT_GT(fence->revision(), before);
  steps(1);
  ASSERT_EQ(physics().overlapCircle({3, 1}, 0.2f).size(), 1u);
  fence->setPosition(1, {-2, 0});  // swung to the other side
  steps(1);
  EXPECT_TRUE(physics().overlapCircle({3, 1}, 0.2f).empty());
  EXPECT_EQ(physics().overlapCircle({-1, 1}, 0.2f).size(), 1u);
  fence->setPosition(7, {9, 9});  // out of range: ignored
  EXPECT_EQ(fence->pointCount(), 2);
  // Reading out of range gives the zero vector, just as writing there changes nothing.
  EXPECT_EQ(fence->position(7), Vec2(0, 0));
}

TEST_F(SplineShapeTest, PointsAreInsertedRemovedAndClosedIntoALoop) {
  SplineShape* outline = line({0, 0}, {{-1, -1}, {1, -1}, {1, 1}});
  outline->insertPoint(3, {-1, 1});
  outline->insertPoint(-5, {-1, -1});  // clamped to the front
  ASSERT_EQ(outline->pointCount(), 5);
  // Takes out the extra front point again, leaving the four corners of a square in order.
  outline->removePoint(0);
  EXPECT_EQ(outline->points(), (std::vector<Vec2>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
  steps(1);
  EXPECT_TRUE(physics().overlapCircle({-1, 0}, 0.1f).empty()) << "open: no left side yet";
  // Closing joins the last point (-1, 1) to the first (-1, -1), which is the missing left side.
  outline->setClosed(true);
  steps(1);
  EXPECT_EQ(physics().overlapCircle({-1, 0}, 0.1f).size(), 1u);
  EXPECT_TRUE(physics().overlapCircle({0, 0}, 0.5f).empty()) << "an outline has no inside";
  outline->clear();
  steps(1);
  EXPECT_TRUE(physics().overlapCircle({1, 0}, 0.1f).empty());
}

TEST_F(SplineShapeTest, AThickLineStopsABodyAndReportsTheContact) {
  SplineShape* fence = line({0, 0}, {{-2, 0}, {0, 0}, {2, 0}}, 0.2f);
  GameObject* farmer = circle("Farmer", {0.5f, 1}, 0.25f, BodyKind::Dynamic);
  steps(1);
  // Thickness 0.2 puts 0.1 on each side of the line, so the half-length 2 grows to 2.1.
  const engine::Bounds b = fence->bounds();
  EXPECT_NEAR(b.extents.y, 0.1f, 1e-4f);
  EXPECT_NEAR(b.extents.x, 2.1f, 1e-4f) << "half the width past each end";
  // The velocity is set anew before each step, so the contact cannot end the push. Unhindered, 60
  // steps of 0.02 s at 3 units a second would carry the farmer 3.6 units, from y 1 to -2.6.
  for (int i = 0; i < 60; ++i) {
    body(farmer).setVelocity({0, -3});
    steps(1);
  }
  // Resting on the line its centre would be at 0.1 + 0.25 = 0.35; the limit leaves 0.05 for
  // sinking in.
  EXPECT_GT(farmer->transform().position().y, 0.3f) << "it did not pass through";
  // Pressing on for many steps is still one contact, so there is one enter.
  EXPECT_EQ(log(&fence->gameObject()).count("CollisionEnter", "Farmer"), 1);
}

}  // namespace
}  // namespace physics_test
