/*
 * Builds the 2D affine maps that place shape geometry, by sending the local origin and unit axes
 * through the transform. The axis images become the matrix columns, so scale, rotation and
 * mirroring are all kept, while z is dropped.
 */
#include "engine/physics/ShapeFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace engine {

ShapeFrame ShapeFrame::between(const Transform& shape, const Transform& frame) {
  const Vec3 origin = shape.transformPoint({0, 0, 0});
  const Vec3 ex = shape.transformPoint({1, 0, 0}) - origin;
  const Vec3 ey = shape.transformPoint({0, 1, 0}) - origin;
  const Vec3 base = frame.position();
  // The negative angle undoes the frame's rotation. With the frame at (10, 0) turned 90 degrees, a
  // shape origin at (10, 2) gives t = (2, 0).
  const float r = -frame.angle() * mathf::Deg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  auto rotate = [&](float x, float y) { return Vec2{cs * x - sn * y, sn * x + cs * y}; };
  const Vec2 col0 = rotate(ex.x, ex.y);
  const Vec2 col1 = rotate(ey.x, ey.y);
  const Vec2 t = rotate(origin.x - base.x, origin.y - base.y);
  return {col0.x, col0.y, col1.x, col1.y, t.x, t.y};
}

ShapeFrame ShapeFrame::world(const Transform& shape) {
  const Vec3 origin = shape.transformPoint({0, 0, 0});
  const Vec3 ex = shape.transformPoint({1, 0, 0}) - origin;
  const Vec3 ey = shape.transformPoint({0, 1, 0}) - origin;
  return {ex.x, ex.y, ey.x, ey.y, origin.x, origin.y};
}

// Measures the column lengths: axis scales of 2 and 3 give 3.
float ShapeFrame::radiusScale() const {
  return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
}

bool ShapeFrame::nearlyEquals(const ShapeFrame& o, float tolerance) const {
  auto near = [tolerance](float x, float y) {
    // The tolerance is absolute up to magnitude 1 and relative beyond: 1e-4 allows 0.05 at 500.
    // NaN never compares as near.
    return std::fabs(x - y) <= tolerance * std::max(1.0f, std::max(std::fabs(x), std::fabs(y)));
  };
  return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) &&
         near(ty, o.ty);
}

}  // namespace engine
