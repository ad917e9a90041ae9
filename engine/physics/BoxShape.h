#pragma once

#include "engine/physics/Shape.h"

namespace engine {

// A rectangle of `size` centred on the offset, turned and scaled with its object.
class BoxShape : public Shape {
 public:
  template <class V>
  void fields(V& v) {
    Shape::fields(v);
    v("size", size_);
  }

  Vec2 size() const { return size_; }
  void setSize(Vec2 size);

  void build(const ShapeFrame& frame, ShapeGeometry& out) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine
