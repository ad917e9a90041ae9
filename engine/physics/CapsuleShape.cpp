/*
 * Builds a capsule from two end circles and a rectangle joining their centres, with refresh()
 * called after a change of size or direction.
 */
#include "engine/physics/CapsuleShape.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeFrame.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void CapsuleShape::setSize(Vec2 size) {
  size_ = size;
  refresh();
}

void CapsuleShape::setDirection(CapsuleDirection direction) {
  direction_ = direction;
  refresh();
}

void CapsuleShape::build(const ShapeFrame& frame, ShapeGeometry& out) const {
  const bool vertical = direction_ == CapsuleDirection::Vertical;
  // Absolute values let a negative size give the same capsule as a positive one.
  const float width = std::fabs(vertical ? size_.x : size_.y);
  const float length = std::fabs(vertical ? size_.y : size_.x);
  const float r = width * 0.5f;
  // Size {0.5, 1}, vertical, gives r 0.25 and half 0.25: the circles sit 0.25 above and below the
  // offset and reach the full length of 1.
  const float half = std::max(0.0f, (length - width) * 0.5f);
  const Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  const Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
  const Vec2 o = offset();
  const float scale = frame.radiusScale();
  out.addCircle(frame.apply(o + axis * half), r * scale);
  // With no straight part both circles would coincide, so one is enough.
  if (half <= 0) return;
  out.addCircle(frame.apply(o - axis * half), r * scale);
  out.addPolygon({frame.apply(o - axis * half - side * r), frame.apply(o - axis * half + side * r),
                  frame.apply(o + axis * half + side * r),
                  frame.apply(o + axis * half - side * r)});
}

ENGINE_REGISTER_COMPONENT(CapsuleShape, "CapsuleShape") {}

}  // namespace engine
