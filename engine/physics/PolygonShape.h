#pragma once

#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

// An outline of points around the offset, in the object's local space. Concave outlines are
// split into convex pieces; one that crosses itself is simulated as its convex hull.
class PolygonShape : public Shape {
 public:
  template <class V>
  void fields(V& v) {
    Shape::fields(v);
    v("points", points_);
  }

  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);

  void build(const ShapeFrame& frame, ShapeGeometry& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
