/*
 * Puts one PhysicsScene behind a world's physics interface. Overlap queries first turn their area
 * or shape into world-space ShapeGeometry, then pass it with a layer mask to
 * PhysicsScene::overlap, which does the searching. Steps, transform syncing and layer settings are
 * handed to the same scene.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Shape.h"
#include "engine/physics/ShapeFrame.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/World.h"

namespace engine {

// Takes the reference before the pointer is moved into the world, because `created` can't be
// relied on afterwards.
PhysicsWorld& PhysicsWorld::of(World& world) {
  if (auto* existing = world.system<PhysicsWorld>()) return *existing;
  auto created = std::make_shared<PhysicsWorld>(world);
  PhysicsWorld& ref = *created;
  world.addSystem(std::move(created));
  return ref;
}

PhysicsWorld::PhysicsWorld(World& world) : scene_(std::make_unique<PhysicsScene>(world)) {}

// Defined here because deleting the scene through unique_ptr needs the complete PhysicsScene type,
// which the header only declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setLayersInteract(int layerA, int layerB, bool interact) {
  // An unchanged setting skips refilterAll, which is needed only after the matrix changes.
  if (scene_->layers().interact(layerA, layerB) == interact) return;
  scene_->layers().set(layerA, layerB, interact);
  scene_->refilterAll();
}

bool PhysicsWorld::layersInteract(int layerA, int layerB) const {
  return scene_->layers().interact(layerA, layerB);
}

std::vector<Shape*> PhysicsWorld::overlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  // Written as a negation so that NaN is refused along with negative radii. Zero passes and is
  // raised to kMinRadius, since addCircle drops anything smaller.
  if (!(radius >= 0)) return {};
  ShapeGeometry query;
  query.addCircle(center, std::max(radius, ShapeGeometry::kMinRadius));
  return scene_->overlap(query, layerMask, nullptr, false);
}

std::vector<Shape*> PhysicsWorld::overlapBox(Vec2 center, Vec2 size, uint32_t layerMask) {
  // A box of no width still finds what it crosses.
  const float minHalf = ShapeGeometry::kWeldDistance;
  // Negative sizes count by magnitude. With half extents of at least kWeldDistance, opposite sides
  // lie at least twice that apart, so addPolygon doesn't weld them together.
  const Vec2 h{std::max(std::fabs(size.x) * 0.5f, minHalf),
               std::max(std::fabs(size.y) * 0.5f, minHalf)};
  ShapeGeometry query;
  query.addPolygon({center + Vec2{-h.x, -h.y}, center + Vec2{h.x, -h.y}, center + Vec2{h.x, h.y},
                    center + Vec2{-h.x, h.y}});
  return scene_->overlap(query, layerMask, nullptr, false);
}

std::vector<Shape*> PhysicsWorld::overlapShape(const Shape& shape, uint32_t layerMask) {
  ShapeGeometry query;
  shape.build(ShapeFrame::world(shape.transform()), query);
  return scene_->overlap(query, layerMask, &shape, false);
}

bool PhysicsWorld::touchesAny(const Shape& shape, uint32_t layerMask) {
  ShapeGeometry query;
  shape.build(ShapeFrame::world(shape.transform()), query);
  return !scene_->overlap(query, layerMask, &shape, true).empty();
}

void PhysicsWorld::syncTransforms() { scene_->syncTransforms(); }

size_t PhysicsWorld::contactCount() const { return scene_->contactPairCount(); }

void PhysicsWorld::physicsStep(float dt) { scene_->step(dt); }

}  // namespace engine
