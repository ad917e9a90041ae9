/*
 * Checks that a transform's world position stays right while its parents move, turn, scale and
 * change. One test reads the leaf after each single change, so a stale value shows at the step
 * that caused it.
 */
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

namespace {

using engine::Vec3;

void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// World placements are kept between reads; every change above a transform must still reach it,
// and a change beside it must not.
TEST(TransformCacheTest, WorldPlacementFollowsEveryChangeAboveAndOnlyThose) {
  testing_support::TestWorld tw;
  engine::World& world = tw.world();
  engine::Transform& top = world.createObject("Top")->transform();
  engine::Transform& middle = world.createObject("Middle", &top)->transform();
  engine::Transform& leaf = world.createObject("Leaf", &middle)->transform();
  engine::Transform& other = world.createObject("Other", &top)->transform();
  leaf.setLocalPosition({1, 0, 0});
  expectNear(leaf.position(), {1, 0, 0});

  top.setPosition({10, 0, 0});
  expectNear(leaf.position(), {11, 0, 0});
  // The leaf's offset (1, 0, 0) turns to (0, 1, 0) around the middle at x = 10.
  middle.setLocalAngle(90);
  expectNear(leaf.position(), {10, 1, 0});
  top.setLocalScale({2, 2, 1});
  expectNear(leaf.position(), {10, 2, 0});
  other.setLocalPosition({5, 5, 0});
  expectNear(leaf.position(), {10, 2, 0});
  // The new parent sits at 10 + 2 * 5 = 20 and 2 * 5 = 10; the leaf's own offset doubles to 2,
  // giving (22, 10, 0).
  leaf.setParent(&other, false);
  expectNear(leaf.position(), {22, 10, 0});
  leaf.setParent(nullptr, true);
  expectNear(leaf.position(), {22, 10, 0});
  top.setPosition({0, 0, 0});
  expectNear(leaf.position(), {22, 10, 0});  // no longer below it
  engine::GameObject* copy = world.instantiate(middle.gameObject(), &other);
  // The middle's local position is zero, so its copy lands on its new parent, now at (10, 10, 0).
  expectNear(copy->transform().position(), {10, 10, 0});
}

}  // namespace
