#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

// Scrolls `content` inside `viewport` (its own rectangle when unset) by dragging, with inertia,
// never past the content's ends. The content is anchored at the viewport's top-left (pivot at its
// top), so scrolling down shows what lies further below. Put a RectMask on the viewport to clip.
class ScrollRect : public Component, public PointerHandler {
 public:
  template <class V>
  void fields(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("vertical", vertical);
    v("horizontal", horizontal);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
  }

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool vertical = true;
  bool horizontal = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second

  // 1 at the top, 0 at the bottom (1 when everything fits).
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float value);
  // How far the content can move (canvas units), per axis.
  Vec2 scrollRange() const;
  Vec2 velocity() const { return velocity_; }
  bool isDragging() const { return dragging_; }

  unsigned pointerEvents() const override { return kPointerDown | kBeginDrag | kDrag | kEndDrag; }
  void onPointerDown(const PointerEventData& e) override;
  void onBeginDrag(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  void onEndDrag(const PointerEventData& e) override;

 protected:
  void update() override;

 private:
  RectTransform* view() const;
  // Screen pixels to the content's units.
  Vec2 toContentUnits(Vec2 pixels) const;
  void moveBy(Vec2 delta);

  Vec2 velocity_;
  bool dragging_ = false;
};

}  // namespace engine
