/*
 * Remembers the last queued move with its fixed-step count, so that Position can tell a pending
 * target from a place already reached.
 */
#include "game/core/BodyMover.h"

#include "engine/runtime/Time.h"

namespace pondaro {

engine::Vec2 BodyMover::Position(const engine::Body* body,
                                 const engine::Transform& transform) const {
  if (step_ == engine::Time::fixedStepCount()) return target_;
  return body ? body->position() : transform.position().xy();
}

void BodyMover::MoveTo(engine::Body* body, engine::Transform& transform, engine::Vec2 p) {
  if (body == nullptr || !body->inSimulation()) {
    transform.setPosition({p.x, p.y, transform.position().z});
    // No real step count gets this high, so an earlier queued target stops counting.
    step_ = UINT64_MAX;
    return;
  }
  body->moveTo(p);
  target_ = p;
  step_ = engine::Time::fixedStepCount();
}

}  // namespace pondaro
