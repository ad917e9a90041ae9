#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/physics/Body.h"
#include "engine/scene/Transform.h"

namespace pondaro {

// Moves a character's body through the physics step and tells where it is going: until the next
// step the body still stands where it was, and the queued move counts. Without a simulated body
// the object is placed at once.
class BodyMover {
 public:
  engine::Vec2 Position(const engine::Body* body, const engine::Transform& transform) const;
  void MoveTo(engine::Body* body, engine::Transform& transform, engine::Vec2 p);

 private:
  uint64_t step_ = UINT64_MAX;
  engine::Vec2 target_;
};

}  // namespace pondaro
