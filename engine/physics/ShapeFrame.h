#pragma once

#include "engine/math/Vec2.h"

namespace engine {

class Transform;

// The affine map from a shape's own coordinates (its object's local space) into the space its
// geometry is built in: the world, or the rigid frame of the body that carries it.
struct ShapeFrame {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty

  // `shape`'s local space expressed in the rigid frame (position and angle, no scale) of `frame`.
  static ShapeFrame between(const Transform& shape, const Transform& frame);
  static ShapeFrame world(const Transform& shape);

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // How much a round shape's radius grows: the larger of the two axis scales.
  float radiusScale() const;
  bool nearlyEquals(const ShapeFrame& o, float tolerance = 1e-4f) const;
};

}  // namespace engine
