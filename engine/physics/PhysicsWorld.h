#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class PhysicsScene;
class Shape;
class World;

// 2D physics of a world: zero gravity, stepped at the fixed step after the components' fixed
// updates, with contact notifications delivered right after each step (and at once when a touching
// shape leaves the simulation). Every component of the shape's object and of its body's object
// hears them, enabled or not, so that a disabled component may decide to wake up. Created with
// the first body or shape, or by of().
class PhysicsWorld : public WorldSystem {
 public:
  static PhysicsWorld& of(World& world);

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Whether shapes on these two layers collide with and sense each other; all do at first.
  void setLayersInteract(int layerA, int layerB, bool interact);
  bool layersInteract(int layerA, int layerB) const;

  // Shapes in the simulation that overlap the area, triggers included, in a stable order (the
  // order they entered the simulation). Touching at an edge counts.
  std::vector<Shape*> overlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
  // An axis-aligned box of full size `size`.
  std::vector<Shape*> overlapBox(Vec2 center, Vec2 size, uint32_t layerMask = kAllLayers);
  // Shapes that overlap `shape`, except those of its own object and its own body.
  std::vector<Shape*> overlapShape(const Shape& shape, uint32_t layerMask = kAllLayers);
  bool touchesAny(const Shape& shape, uint32_t layerMask = kAllLayers);

  // Moves bodies to objects that code moved since the last step. Steps and queries do it
  // themselves.
  void syncTransforms();
  // Pairs of shapes touching after the last step.
  size_t contactCount() const;

  PhysicsScene& scene() { return *scene_; }

  void physicsStep(float dt) override;

 private:
  std::unique_ptr<PhysicsScene> scene_;
};

}  // namespace engine
