#pragma once

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/physics/VisibilitySource.h"
#include "engine/scene/Component.h"

namespace engine {

// An authored rectangle (in the object's local space) that makes its object hear when it comes
// into and goes out of the camera's view, for objects whose drawing does not report it itself.
class VisibilityBox : public Component, public VisibilitySource {
 public:
  template <class V>
  void fields(V& v) {
    v("size", size_);
    v("offset", offset_);
  }

  VisibilityBox() = default;
  VisibilityBox(const VisibilityBox& other)
      : Component(other), VisibilitySource(other), size_(other.size_), offset_(other.offset_) {}

  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);

  Bounds visibleBounds() const override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Vec2 size_{1, 1};
  Vec2 offset_;
  mutable Bounds cached_;
  mutable uint64_t cachedStamp_ = 0;
};

}  // namespace engine
