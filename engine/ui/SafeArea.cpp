/*
 * Expresses the safe area as anchors, in fractions of the screen: a span from 100 to 1900 on a
 * width of 2000 gives 0.05 and 0.95.
 */
#include "engine/ui/SafeArea.h"

#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SafeArea, "SafeArea") {}

void SafeArea::apply(RectTransform& rect) const {
  const Rect safe = Screen::safeArea();
  const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  rect.anchorMin = {safe.xMin() / screen.x, safe.yMin() / screen.y};
  rect.anchorMax = {safe.xMax() / screen.x, safe.yMax() / screen.y};
  // With zero offsets the element covers exactly its anchors' span, whatever its pivot.
  rect.sizeDelta = {0, 0};
  rect.anchoredPosition = {0, 0};
}

}  // namespace engine
