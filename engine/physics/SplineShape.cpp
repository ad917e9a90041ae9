/*
 * Edits a list of spline points and turns it into collider pieces, one strip or edge for each pair
 * of neighbouring points. An edit that takes effect ends in changed(), which bumps the revision
 * and then calls refresh(). build() walks the list and leaves the geometry of each pair to
 * addSpan().
 */
#include "engine/physics/SplineShape.h"

#include <algorithm>

#include "engine/physics/ShapeFrame.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

Vec2 SplineShape::position(int index) const {
  if (index < 0 || index >= pointCount()) return {};
  return points_[static_cast<size_t>(index)];
}

void SplineShape::setPosition(int index, Vec2 p) {
  if (index < 0 || index >= pointCount()) return;
  points_[static_cast<size_t>(index)] = p;
  changed();
}

void SplineShape::insertPoint(int index, Vec2 p) {
  const int at = std::clamp(index, 0, pointCount());
  points_.insert(points_.begin() + at, p);
  changed();
}

void SplineShape::removePoint(int index) {
  if (index < 0 || index >= pointCount()) return;
  points_.erase(points_.begin() + index);
  changed();
}

void SplineShape::clear() {
  points_.clear();
  changed();
}

void SplineShape::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  changed();
}

void SplineShape::setClosed(bool closed) {
  closed_ = closed;
  changed();
}

void SplineShape::setThickness(float thickness) {
  thickness_ = thickness;
  changed();
}

void SplineShape::changed() {
  ++revision_;
  refresh();
}

void SplineShape::addSpan(const ShapeFrame& frame, Vec2 a, Vec2 b, ShapeGeometry& out) const {
  a = a + offset();
  b = b + offset();
  if (thickness_ <= 0) {
    out.addSegment(frame.apply(a), frame.apply(b));
    return;
  }
  const Vec2 along = (b - a).normalized();
  // Coinciding points have no direction to widen, so they add no strip.
  if (along == Vec2::zero()) return;
  // Half the width to each side, and as far past each end, so that joints overlap.
  const float h = thickness_ * 0.5f;
  // Along turned a quarter left. With no offset, (0,0) to (1,0) at thickness 0.2 gives h 0.1 and
  // corners (-0.1,-0.1), (1.1,-0.1), (1.1,0.1), (-0.1,0.1).
  const Vec2 side{-along.y * h, along.x * h};
  const Vec2 a0 = a - along * h;
  const Vec2 b0 = b + along * h;
  out.addPolygon({frame.apply(a0 - side), frame.apply(b0 - side), frame.apply(b0 + side),
                  frame.apply(a0 + side)});
}

void SplineShape::build(const ShapeFrame& frame, ShapeGeometry& out) const {
  const size_t n = points_.size();
  for (size_t i = 0; i + 1 < n; ++i) addSpan(frame, points_[i], points_[i + 1], out);
  // With two points the closing span would only repeat the first one backwards.
  if (closed_ && n > 2) addSpan(frame, points_[n - 1], points_[0], out);
}

ENGINE_REGISTER_COMPONENT(SplineShape, "SplineShape") {}

}  // namespace engine
