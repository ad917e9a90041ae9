/*
 * Emits a chain of points as line segments, n - 1 when open; changing the points or the loop flag
 * ends in refresh().
 */
#include "engine/physics/EdgeShape.h"

#include "engine/physics/ShapeFrame.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void EdgeShape::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  refresh();
}

void EdgeShape::setLoop(bool loop) {
  loop_ = loop;
  refresh();
}

void EdgeShape::build(const ShapeFrame& frame, ShapeGeometry& out) const {
  const size_t n = points_.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    out.addSegment(frame.apply(points_[i] + offset()), frame.apply(points_[i + 1] + offset()));
  }
  // With two points the closing segment would only repeat the single edge backwards.
  if (loop_ && n > 2)
    out.addSegment(frame.apply(points_[n - 1] + offset()), frame.apply(points_[0] + offset()));
}

ENGINE_REGISTER_COMPONENT(EdgeShape, "EdgeShape") {}

}  // namespace engine
