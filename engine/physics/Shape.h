#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/scene/Component.h"

namespace engine {

class Body;
class PhysicsScene;
class ShapeGeometry;
struct ShapeFrame;
struct ShapeRecord;

// A collision shape on an object. It moves with the nearest Body on its object or above it; with
// none it is static. A trigger senses other shapes without pushing them. The object's layer and
// the physics world's layer matrix decide which shapes meet. Disabling the component takes the
// shape out of the simulation (its contacts end).
class Shape : public Component {
 public:
  template <class V>
  void fields(V& v) {
    v("offset", offset_);
    v("trigger", trigger_);
    v("friction", friction_);
    v("bounciness", bounciness_);
  }

  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  bool isTrigger() const { return trigger_; }
  // Switching ends the shape's current contacts; they begin again in the new kind.
  void setTrigger(bool trigger);
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // The body that moves this shape; none when it is static.
  Body* attachedBody() const;
  // Whether it takes part in the simulation now (active, enabled, on a simulated body, and of a
  // size the simulation can handle).
  bool inSimulation() const;
  // World-space bounds of its geometry, from the current transforms.
  Bounds bounds() const;
  // Whether it overlaps any shape of another object and body.
  bool touchesAny(uint32_t layerMask = kAllLayers) const;

  // Rebuilds the simulated geometry after fields were changed directly.
  void refresh();

  // Appends the geometry, mapped by `frame` from the object's local space.
  virtual void build(const ShapeFrame& frame, ShapeGeometry& out) const = 0;

  // A shape or body does not listen to contacts itself (listeners are other components), so
  // notifications pass it by.
  void onTriggerEnter(const Contact&) final {}
  void onTriggerStay(const Contact&) final {}
  void onTriggerExit(const Contact&) final {}
  void onCollisionEnter(const Contact&) final {}
  void onCollisionStay(const Contact&) final {}
  void onCollisionExit(const Contact&) final {}

 protected:
  Shape() = default;
  Shape(const Shape& other);
  Shape& operator=(const Shape&) = delete;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsScene;

  Vec2 offset_;
  bool trigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  ShapeRecord* record_ = nullptr;
  PhysicsScene* scene_ = nullptr;
};

}  // namespace engine
