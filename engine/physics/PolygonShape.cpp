/*
 * Stores an outline and, when geometry is built, adds the offset to each point before mapping it
 * through the frame. Mirroring frames reverse the winding, which addPolygon turns back.
 */
#include "engine/physics/PolygonShape.h"

#include "engine/physics/ShapeFrame.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void PolygonShape::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  refresh();
}

void PolygonShape::build(const ShapeFrame& frame, ShapeGeometry& out) const {
  std::vector<Vec2> mapped;
  mapped.reserve(points_.size());
  for (Vec2 p : points_) mapped.push_back(frame.apply(p + offset()));
  out.addPolygon(std::move(mapped));
}

ENGINE_REGISTER_COMPONENT(PolygonShape, "PolygonShape") {}

}  // namespace engine
