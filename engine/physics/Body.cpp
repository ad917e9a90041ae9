/*
 * Connects a body component to its Box2D counterpart, which is reached through record_ and managed
 * by the physics scene. The authored values live in the component; a setter stores the new value
 * first and then has the scene apply it if a record exists. Pose reads and writes go through the
 * transform and syncBody(), so object and body agree. This class only reads record_ and scene_,
 * and either may be null, so methods check before using them.
 */
#include "engine/physics/Body.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// The velocities are read through the accessors, so a copy of a moving body gets its present
// velocity. record_ and scene_ stay null, because the copy must not share the original's
// simulation side.
Body::Body(const Body& other)
    : Component(other),
      kind_(other.kind_),
      simulated_(other.simulated_),
      freezeRotation_(other.freezeRotation_),
      mass_(other.mass_),
      linearDamping_(other.linearDamping_),
      angularDamping_(other.angularDamping_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

void Body::onEnable() {
  PhysicsScene& scene = PhysicsWorld::of(world()).scene();
  if (simulated_) {
    // enableBody() is kept for simulated bodies; otherwise just the record is requested.
    scene.enableBody(*this);
  } else {
    scene.recordOf(*this);
  }
}

void Body::onDisable() {
  if (scene_ != nullptr) scene_->disableBody(*this);
}

void Body::onDestroy() {
  if (scene_ != nullptr) scene_->destroyBody(*this);
}

void Body::setKind(BodyKind kind) {
  kind_ = kind;
  if (record_ != nullptr) scene_->applyBodySettings(*this);
}

void Body::setSimulated(bool simulated) {
  if (simulated == simulated_) return;
  simulated_ = simulated;
  // On an inactive body only the flag changes, and onEnable() acts on it later.
  if (!isActiveAndEnabled()) return;
  if (simulated) {
    PhysicsWorld::of(world()).scene().enableBody(*this);
  } else if (scene_ != nullptr) {
    scene_->disableBody(*this);
  }
}

void Body::setFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (record_ != nullptr) scene_->applyBodySettings(*this);
}

void Body::setMass(float mass) {
  mass_ = mass;
  if (record_ != nullptr) scene_->updateMass(*record_);
}

void Body::setLinearDamping(float damping) {
  linearDamping_ = damping;
  if (record_ != nullptr) scene_->applyBodySettings(*this);
}

void Body::setAngularDamping(float damping) {
  angularDamping_ = damping;
  if (record_ != nullptr) scene_->applyBodySettings(*this);
}

// A record can exist while the body is out of the simulation, so both are tested.
bool Body::inSimulation() const { return record_ != nullptr && record_->inSimulation; }

bool Body::isAwake() const { return inSimulation() && record_->b2->IsAwake(); }

Vec2 Body::position() const {
  if (!inSimulation()) return transform().position().xy();
  // The transform may have been moved by code since the last exchange, so the two are synced
  // before Box2D's position is read.
  scene_->syncBody(*record_);
  const b2Vec2& p = record_->b2->GetPosition();
  return {p.x, p.y};
}

void Body::setPosition(Vec2 position) {
  // A NaN or infinite coordinate is ignored, keeping it out of both the transform and Box2D.
  if (!finite(position)) return;
  Transform& t = transform();
  // Physics is flat, so the object's depth is carried over unchanged.
  t.setPosition({position.x, position.y, t.position().z});
  if (!inSimulation()) return;
  scene_->syncBody(*record_);
}

float Body::rotation() const {
  if (!inSimulation()) return transform().angle();
  scene_->syncBody(*record_);
  // Box2D works in radians and this class in degrees.
  return record_->b2->GetAngle() * mathf::Rad2Deg;
}

void Body::setRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  transform().setAngle(degrees);
  if (inSimulation()) scene_->syncBody(*record_);
}

Vec2 Body::velocity() const {
  // Once there is a record, Box2D holds the current velocity, and velocity_ is just the last value
  // set or copied.
  if (record_ == nullptr) return velocity_;
  const b2Vec2& v = record_->b2->GetLinearVelocity();
  return {v.x, v.y};
}

void Body::setVelocity(Vec2 velocity) {
  if (!finite(velocity)) return;
  velocity_ = velocity;
  if (record_ != nullptr) record_->b2->SetLinearVelocity({velocity.x, velocity.y});
}

float Body::angularVelocity() const {
  if (record_ == nullptr) return angularVelocity_;
  return record_->b2->GetAngularVelocity() * mathf::Rad2Deg;
}

void Body::setAngularVelocity(float degreesPerSecond) {
  // A frozen rotation would still turn by the velocity it is given.
  if (!std::isfinite(degreesPerSecond) || freezeRotation_) return;
  angularVelocity_ = degreesPerSecond;
  if (record_ != nullptr) record_->b2->SetAngularVelocity(degreesPerSecond * mathf::Deg2Rad);
}

void Body::moveTo(Vec2 position) {
  // Outside the simulation the request is dropped, not kept for later.
  if (!finite(position) || !inSimulation()) return;
  // Only the target is stored here; the scene takes it from the record.
  record_->moveX = position.x;
  record_->moveY = position.y;
  scene_->queueMove(*record_);
}

ENGINE_REGISTER_COMPONENT(Body, "Body") {}

}  // namespace engine
