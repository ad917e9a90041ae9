/*
 * Collects the active children, hands them to the subclass's place() with the padded content box,
 * and can then resize the element to the height that place() reports.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::put(RectTransform& child, const Rect& box) {
  // Both anchors on one point make the span zero, so sizeDelta is the full size. A box at (10, 20)
  // of 100 by 40 with a centred pivot gives the position (60, -40).
  child.anchorMin = {0, 1};
  child.anchorMax = {0, 1};
  child.sizeDelta = box.size();
  // The reference point is the parent's top-left corner; y grows down in the box.
  child.anchoredPosition = {box.x + child.pivot.x * box.width,
                            -(box.y + (1 - child.pivot.y) * box.height)};
}

Vec2 LayoutGroup::alignOffset(Vec2 block, const Rect& content) const {
  // Relies on the enum running row by row, three per row: value 5 gives h = 1 and v = 0.5.
  const int a = static_cast<int>(childAlignment);
  const float h = static_cast<float>(a % 3) / 2;  // 0 left, 0.5 centre, 1 right
  const float v = static_cast<float>(a / 3) / 2;  // 0 top, 0.5 middle, 1 bottom
  return {(content.width - block.x) * h, fitHeight ? 0 : (content.height - block.y) * v};
}

void LayoutGroup::arrange(RectTransform& self) {
  std::vector<RectTransform*> children;
  for (const Transform* t : transform().children()) {
    GameObject& go = t->gameObject();
    if (!go.activeSelf()) continue;
    if (auto* rt = go.getComponent<RectTransform>()) children.push_back(rt);
  }
  const Rect r = self.rect();
  const Rect content(padding.left, padding.top, r.width - padding.left - padding.right,
                     r.height - padding.top - padding.bottom);
  const float used = place(children, content);
  if (fitHeight) {
    const Vec2 size = self.size();
    self.setSize({size.x, used + padding.top + padding.bottom});
  }
}

}  // namespace engine
