#pragma once

#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

// A line through `points` (a single edge with two points, a chain with more), solid on both
// sides; `loop` closes it back to the first point. It has no inside and no mass.
class EdgeShape : public Shape {
 public:
  template <class V>
  void fields(V& v) {
    Shape::fields(v);
    v("points", points_);
    v("loop", loop_);
  }

  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  bool loop() const { return loop_; }
  void setLoop(bool loop);

  void build(const ShapeFrame& frame, ShapeGeometry& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
  bool loop_ = false;
};

}  // namespace engine
