/*
 * Reports the world bounds of an authored box to Visibility while the component is enabled.
 */
#include "engine/physics/VisibilityBox.h"

#include <algorithm>

#include "engine/physics/Visibility.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

void VisibilityBox::setSize(Vec2 size) {
  size_ = size;
  cachedStamp_ = 0;
}

void VisibilityBox::setOffset(Vec2 offset) {
  offset_ = offset;
  cachedStamp_ = 0;
}

Bounds VisibilityBox::visibleBounds() const {
  const Transform& t = transform();
  // The stamp covers only the transform, which is why the size and offset setters reset it.
  if (t.changeStamp() == cachedStamp_) return cached_;
  const Vec2 h = size_ * 0.5f;
  const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  // Under rotation any corner can be the extreme one: a unit box turned 45 degrees spans about
  // 1.41 each way.
  Vec2 lo = t.transformPoint(offset_ + corners[0]).xy();
  Vec2 hi = lo;
  for (const Vec2& c : corners) {
    const Vec2 p = t.transformPoint(offset_ + c).xy();
    lo = Vec2::min(lo, p);
    hi = Vec2::max(hi, p);
  }
  cached_ = Bounds::fromMinMax(lo, hi);
  cachedStamp_ = t.changeStamp();
  return cached_;
}

void VisibilityBox::onEnable() { Visibility::of(world()).track(*this, *this); }

void VisibilityBox::onDisable() {
  // Looked up without of(), so that disabling never creates the system.
  if (auto* v = world().system<Visibility>()) v->untrack(*this);
}

ENGINE_REGISTER_COMPONENT(VisibilityBox, "VisibilityBox") {}

}  // namespace engine
