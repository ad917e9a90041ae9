#pragma once

#include "engine/content/EnumNames.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsScene;
struct BodyRecord;

enum class BodyKind { Dynamic, Kinematic, Static };

// A simulated body. It carries the shapes on its object and on the objects below it (down to the
// next body). The physics step moves its object; moving the object by code moves the body. Dynamic
// bodies respond to contacts; kinematic ones move only by velocity or move-to and push dynamic
// ones; static ones do not move by themselves. A disabled or non-simulated body takes its shapes
// out of the simulation.
class Body : public Component {
 public:
  Body() = default;
  Body(const Body& other);
  Body& operator=(const Body&) = delete;

  template <class V>
  void fields(V& v) {
    v("kind", kind_);
    v("simulated", simulated_);
    v("freezeRotation", freezeRotation_);
    v("mass", mass_);
    v("linearDamping", linearDamping_);
    v("angularDamping", angularDamping_);
  }

  BodyKind kind() const { return kind_; }
  void setKind(BodyKind kind);
  bool simulated() const { return simulated_; }
  void setSimulated(bool simulated);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);
  float mass() const { return mass_; }
  void setMass(float mass);
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float damping);

  // World position and angle (degrees). Setting them moves the object and the body at once.
  Vec2 position() const;
  void setPosition(Vec2 position);
  float rotation() const;
  void setRotation(float degrees);
  Vec2 velocity() const;
  void setVelocity(Vec2 velocity);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  // Travels to `position` during the next physics step, pushing what lies in the way (a dynamic
  // body is stopped by it); its own velocity is unchanged afterwards. The last call before a
  // step wins.
  void moveTo(Vec2 position);

  bool inSimulation() const;
  bool isAwake() const;

  // A body does not listen to contacts itself (listeners are other components), so
  // notifications pass it by.
  void onTriggerEnter(const Contact&) final {}
  void onTriggerStay(const Contact&) final {}
  void onTriggerExit(const Contact&) final {}
  void onCollisionEnter(const Contact&) final {}
  void onCollisionStay(const Contact&) final {}
  void onCollisionExit(const Contact&) final {}

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsScene;

  BodyKind kind_ = BodyKind::Dynamic;
  bool simulated_ = true;
  bool freezeRotation_ = false;
  float mass_ = 1;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  // Kept while the body has no simulation side yet.
  Vec2 velocity_;
  float angularVelocity_ = 0;
  BodyRecord* record_ = nullptr;
  PhysicsScene* scene_ = nullptr;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::BodyKind, "Dynamic", "Kinematic", "Static");
