/*
 * Builds a box as a four-corner polygon from its size and offset, with refresh() called after a
 * size change.
 */
#include "engine/physics/BoxShape.h"

#include "engine/physics/ShapeFrame.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void BoxShape::setSize(Vec2 size) {
  size_ = size;
  refresh();
}

// Size {2, 1} at offset {1, 0} spans {0, -0.5} to {2, 0.5} before the frame.
void BoxShape::build(const ShapeFrame& frame, ShapeGeometry& out) const {
  const Vec2 h = size_ * 0.5f;
  const Vec2 o = offset();
  out.addPolygon({frame.apply(o + Vec2{-h.x, -h.y}), frame.apply(o + Vec2{h.x, -h.y}),
                  frame.apply(o + Vec2{h.x, h.y}), frame.apply(o + Vec2{-h.x, h.y})});
}

ENGINE_REGISTER_COMPONENT(BoxShape, "BoxShape") {}

}  // namespace engine
