/*
 * Places the children one below the other in two passes: the first measures the whole stack so
 * that it can be aligned, the second positions each child.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup") {}

float VerticalLayoutGroup::place(const std::vector<RectTransform*>& children, const Rect& content) {
  float total = 0, widest = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    const Vec2 s = children[i]->size();
    // Spacing goes between children only: three of height 30 with spacing 10 total 110, which is
    // also what the method returns.
    total += s.y + (i > 0 ? spacing : 0);
    widest = std::max(widest, controlWidth ? content.width : s.x);
  }
  const Vec2 offset = alignOffset({widest, total}, content);
  float y = content.y + offset.y;
  for (RectTransform* child : children) {
    const Vec2 s = child->size();
    const float w = controlWidth ? content.width : s.x;
    const float x = content.x + (controlWidth ? 0 : alignOffset({w, total}, content).x);
    put(*child, {x, y, w, s.y});
    y += s.y + spacing;
  }
  return total;
}

}  // namespace engine
