#pragma once

#include "engine/content/EnumNames.h"
#include "engine/physics/Shape.h"

namespace engine {

enum class CapsuleDirection { Vertical, Horizontal };

// A rounded rectangle of `size`: the ends along `direction` are half circles. When the length
// does not exceed the width it is a circle.
class CapsuleShape : public Shape {
 public:
  template <class V>
  void fields(V& v) {
    Shape::fields(v);
    v("size", size_);
    v("direction", direction_);
  }

  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  CapsuleDirection direction() const { return direction_; }
  void setDirection(CapsuleDirection direction);

  void build(const ShapeFrame& frame, ShapeGeometry& out) const override;

 private:
  Vec2 size_{0.5f, 1};
  CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CapsuleDirection, "Vertical", "Horizontal");
