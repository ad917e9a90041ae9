#pragma once

#include "engine/physics/Shape.h"

namespace engine {

// A circle around the offset; a non-uniform scale grows it by the larger axis.
class CircleShape : public Shape {
 public:
  template <class V>
  void fields(V& v) {
    Shape::fields(v);
    v("radius", radius_);
  }

  float radius() const { return radius_; }
  void setRadius(float radius);

  void build(const ShapeFrame& frame, ShapeGeometry& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
