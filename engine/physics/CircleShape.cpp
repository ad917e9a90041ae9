/*
 * Builds a circle from its offset and radius, both put through the frame, with refresh() called
 * after a radius change.
 */
#include "engine/physics/CircleShape.h"

#include "engine/physics/ShapeFrame.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void CircleShape::setRadius(float radius) {
  radius_ = radius;
  refresh();
}

void CircleShape::build(const ShapeFrame& frame, ShapeGeometry& out) const {
  out.addCircle(frame.apply(offset()), radius_ * frame.radiusScale());
}

ENGINE_REGISTER_COMPONENT(CircleShape, "CircleShape") {}

}  // namespace engine
