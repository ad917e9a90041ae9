/*
 * Finds an element's RectTransform and converts its rectangles to the screen, where transformed
 * points count as pixels because the canvas scales its root to them.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

void Graphic::screenCorners(const Rect& r, Vec2 (&out)[4]) const {
  const Transform& t = transform();
  out[0] = t.transformPoint(r.min()).xy();
  out[1] = t.transformPoint(Vec2{r.xMax(), r.y}).xy();
  out[2] = t.transformPoint(r.max()).xy();
  out[3] = t.transformPoint(Vec2{r.x, r.yMax()}).xy();
}

}  // namespace engine
