/*
 * Keeps a shape's settings and passes changes on to the scene that simulates it. Enabling
 * registers the shape, and setters reach the scene only while `record_` is set, so `scene_` must
 * be set whenever `record_` is. Without a record, changes just stay in the fields.
 */
#include "engine/physics/Shape.h"

#include "engine/physics/Body.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeFrame.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Leaves `record_` and `scene_` null, so a copy never shares the original's simulation record.
Shape::Shape(const Shape& other)
    : Component(other),
      offset_(other.offset_),
      trigger_(other.trigger_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

void Shape::onEnable() { PhysicsWorld::of(world()).scene().addShape(*this); }

void Shape::onDisable() {
  // Uses the stored scene, as PhysicsWorld::of would create a physics world if there were none.
  if (scene_ != nullptr) scene_->removeShape(*this);
}

void Shape::setOffset(Vec2 offset) {
  offset_ = offset;
  refresh();
}

void Shape::setTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  if (record_ != nullptr) scene_->setShapeTrigger(*this);
}

void Shape::setFriction(float friction) {
  friction_ = friction;
  if (record_ != nullptr) scene_->setShapeMaterial(*this);
}

void Shape::setBounciness(float bounciness) {
  bounciness_ = bounciness;
  if (record_ != nullptr) scene_->setShapeMaterial(*this);
}

Body* Shape::attachedBody() const {
  // A registered shape reports the body its record is attached to; otherwise the hierarchy is
  // searched.
  if (record_ != nullptr) return record_->body != nullptr ? record_->body->body : nullptr;
  return gameObject().getComponentInParent<Body>();
}

bool Shape::inSimulation() const { return record_ != nullptr && record_->inSimulation(); }

Bounds Shape::bounds() const {
  ShapeGeometry geometry;
  build(ShapeFrame::world(transform()), geometry);
  if (geometry.empty()) return {transform().position().xy(), {}};
  return geometry.bounds();
}

bool Shape::touchesAny(uint32_t layerMask) const {
  return PhysicsWorld::of(world()).touchesAny(*this, layerMask);
}

void Shape::refresh() {
  if (record_ != nullptr) scene_->refreshShape(*this);
}

}  // namespace engine
