/*
 * Turns anchors, pivot and offsets into a size and a local position for the transform, and maps
 * between local and screen space. layout() caches the parent's size, its own size and the position
 * it wrote; later size queries and the next layout depend on these.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectTransform, "RectTransform") {}

void RectTransform::stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // The pivot's offset keeps the margins whatever the pivot is.
  sizeDelta = {-(left + right), -(bottom + top)};
  // With margins of 10 left and 30 right and a centred pivot, sizeDelta.x is -40 and the position
  // is 10 - 20 = -10.
  anchoredPosition = {left - (left + right) * pivot.x, bottom - (bottom + top) * pivot.y};
}

Vec2 RectTransform::size() const {
  // After the first layout this is the cached size, so a direct change to sizeDelta shows up at
  // the next layout, while setSize() updates both.
  if (wrote_) return size_;
  return Vec2::scale(anchorMax - anchorMin, parentSize_) + sizeDelta;
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::screenCorners(Vec2 (&out)[4]) const {
  const Rect r = rect();
  const Transform& t = transform();
  out[0] = t.transformPoint(Vec2{r.xMin(), r.yMin()}).xy();
  out[1] = t.transformPoint(Vec2{r.xMax(), r.yMin()}).xy();
  out[2] = t.transformPoint(Vec2{r.xMax(), r.yMax()}).xy();
  out[3] = t.transformPoint(Vec2{r.xMin(), r.yMax()}).xy();
}

Rect RectTransform::screenRect() const {
  Vec2 c[4];
  screenCorners(c);
  // Rotation or a negative scale can make any corner the extreme one, so the bounds take in all
  // four.
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = Vec2::min(lo, p);
    hi = Vec2::max(hi, p);
  }
  return Rect::fromMinMax(lo, hi);
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
  return transform().inverseTransformPoint(screen).xy();
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
  const Vec3 s = transform().lossyScale();
  // A zero scale flattens the rectangle and has no inverse to map the point through.
  if (s.x == 0 || s.y == 0) return false;
  return rect().contains(screenToLocal(screen));
}

void RectTransform::layout(const Rect& parentRect) {
  parentSize_ = parentRect.size();
  const Vec2 lo = parentRect.min() + Vec2::scale(anchorMin, parentSize_);
  const Vec2 hi = parentRect.min() + Vec2::scale(anchorMax, parentSize_);
  size_ = (hi - lo) + sizeDelta;
  Transform& t = transform();
  const Vec3 current = t.localPosition();
  // Someone moved the transform since the last layout: the element moves with it.
  if (wrote_ && current.xy() != written_) anchoredPosition += current.xy() - written_;
  const Vec2 reference = lo + Vec2::scale(hi - lo, pivot);
  const Vec2 place = reference + anchoredPosition;
  // The first layout overwrites whatever position the transform had. Later ones write only on a
  // difference, and z is kept.
  if (!wrote_ || place != current.xy()) t.setLocalPosition({place.x, place.y, current.z});
  written_ = place;
  wrote_ = true;
}

void RectTransform::setSize(Vec2 size) {
  // Solves the formula in size() for sizeDelta: a span of 200 and a wanted width of 150 give -50.
  sizeDelta = size - Vec2::scale(anchorMax - anchorMin, parentSize_);
  if (wrote_) size_ = size;
}

}  // namespace engine
