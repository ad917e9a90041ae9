/*
 * Scrolls by moving the content's anchoredPosition within the range by which it exceeds the view.
 * Drags and inertia both go through moveBy(), which clamps the position and stops the speed at an
 * end. A drag also measures the speed that update() carries on with after release. Horizontal
 * positions run from -range to 0, vertical ones from 0 at the top to range at the bottom.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect, "ScrollRect") {}

namespace {
// Below this speed (canvas units per second) inertia stops.
constexpr float kRestSpeed = 1;
}  // namespace

RectTransform* ScrollRect::view() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject().getComponent<RectTransform>();
}

Vec2 ScrollRect::scrollRange() const {
  const RectTransform* c = content.get();
  const RectTransform* v = view();
  if (c == nullptr || v == nullptr) return {};
  const Vec2 cs = c->size(), vs = v->size();
  // Content smaller than the view gives 0, which pins it in place.
  return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}

float ScrollRect::verticalNormalizedPosition() const {
  const RectTransform* c = content.get();
  const float range = scrollRange().y;
  if (c == nullptr || range <= 0) return 1;
  // 1 is the top and 0 the bottom: with content 500 high in a view of 200 the range is 300, and y
  // = 75 gives 0.75.
  return 1 - std::clamp(c->anchoredPosition.y / range, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  c->anchoredPosition.y = (1 - std::clamp(value, 0.0f, 1.0f)) * scrollRange().y;
}

Vec2 ScrollRect::toContentUnits(Vec2 pixels) const {
  const RectTransform* c = content.get();
  const Transform* parent = c != nullptr ? c->transform().parent() : nullptr;
  // The content's position is in its parent's units, so the parent's scale applies: 30 pixels at
  // scale 2 are 15 units.
  const Vec3 s = parent != nullptr ? parent->lossyScale() : Vec3::one();
  return {s.x != 0 ? pixels.x / s.x : 0, s.y != 0 ? pixels.y / s.y : 0};
}

void ScrollRect::moveBy(Vec2 delta) {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  const Vec2 range = scrollRange();
  Vec2 p = c->anchoredPosition;
  if (horizontal) p.x = std::clamp(p.x + delta.x, -range.x, 0.0f);
  if (vertical) p.y = std::clamp(p.y + delta.y, 0.0f, range.y);
  // At an end the motion stops there.
  if (horizontal && (p.x <= -range.x || p.x >= 0)) velocity_.x = 0;
  if (vertical && (p.y <= 0 || p.y >= range.y)) velocity_.y = 0;
  c->anchoredPosition = p;
}

// A press stops a running glide, even if no drag follows.
void ScrollRect::onPointerDown(const PointerEventData&) { velocity_ = {}; }

void ScrollRect::onBeginDrag(const PointerEventData&) {
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::onDrag(const PointerEventData& e) {
  const Vec2 d = toContentUnits(e.delta);
  const Vec2 before = content.get() != nullptr ? content.get()->anchoredPosition : Vec2{};
  moveBy(d);
  const float dt = Time::unscaledDeltaTime();
  if (dt > 0 && content.get() != nullptr) {
    // Measured after clamping, so pulling against an end adds no speed.
    const Vec2 moved = content.get()->anchoredPosition - before;
    // A smoothed drag speed, so that one jittery frame does not decide the fling.
    velocity_ = Vec2::lerp(velocity_, moved / dt, 0.8f);
  }
}

void ScrollRect::onEndDrag(const PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollRect::update() {
  if (dragging_ || !inertia || velocity_.magnitude() < kRestSpeed) return;
  const float dt = Time::unscaledDeltaTime();
  moveBy(velocity_ * dt);
  // Raising the rate to dt makes the decay independent of the frame rate: with a rate of 0.1, a
  // tenth of the speed is left after one second, however many frames it took.
  velocity_ *= std::pow(decelerationRate, dt);
  if (velocity_.magnitude() < kRestSpeed) velocity_ = {};
}

}  // namespace engine
