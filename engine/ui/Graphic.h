#pragma once

#include "engine/anim/AnimatedTarget.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class RenderQueue;

// What a canvas passes down while it draws: the screen-space queue, the opacity of the groups
// above, and the canvas scale (pixels per canvas unit).
struct UiDrawContext {
  RenderQueue& queue;
  float alpha = 1;
  float scale = 1;
};

// An interface element that draws inside its RectTransform and may be hit by the pointer raycast.
class Graphic : public Component, public AnimatedTarget {
 public:
  Color color;
  bool raycastTarget = true;
  // Multiplies the colour when drawn, for state looks (a pressed button), so that the authored or
  // animated colour stays as it is.
  Color tint{1, 1, 1, 1};

  RectTransform* rectTransform() const;
  virtual void draw(UiDrawContext& context) = 0;
  // A rectangle of the element's own space on the screen, in pixels: its corners bottom-left,
  // bottom-right, top-right, top-left.
  void screenCorners(const Rect& r, Vec2 (&out)[4]) const;

  Color animatedColor() const override { return color; }
  void setAnimatedColor(const Color& c) override { color = c; }

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
};

}  // namespace engine
