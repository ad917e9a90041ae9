#pragma once

#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

// The rectangle of an interface element inside its parent's rectangle: anchors (normalised points
// of the parent rectangle), pivot (normalised point of its own rectangle), the pivot's offset from
// the anchors' reference point, and the size beyond the anchors' span. Its object's transform
// places the pivot; the layout pass keeps that placement in step with these fields, and a
// placement changed on the transform (an animation, code) moves `anchoredPosition` along.
class RectTransform : public Component {
 public:
  template <class V>
  void fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // Anchors and offsets in one go.
  void setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Stretches over the whole parent with the given margins (left, bottom, right, top).
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // Size in canvas units, from the parent's last laid-out rectangle.
  Vec2 size() const;
  // The rectangle in its own local units: (-pivot × size, (1 - pivot) × size).
  Rect rect() const;
  // Corners in screen pixels (bottom-left, bottom-right, top-right, top-left).
  void screenCorners(Vec2 (&out)[4]) const;
  // Axis-aligned bounds of the corners in screen pixels.
  Rect screenRect() const;
  // Whether a screen point lies inside the (possibly rotated or scaled) rectangle.
  bool containsScreenPoint(Vec2 screen) const;
  // Screen point to the local units of this rectangle (pivot at the origin).
  Vec2 screenToLocal(Vec2 screen) const;

  // Lays out this element inside `parentRect` (the parent's local rectangle) and writes the
  // transform's local position. The canvas calls this top-down every frame.
  void layout(const Rect& parentRect);
  // Sets the size that layout groups and scroll views compute.
  void setSize(Vec2 size);

 private:
  Vec2 parentSize_{0, 0};
  Vec2 size_{100, 100};
  Vec2 written_;
  bool wrote_ = false;
};

}  // namespace engine
