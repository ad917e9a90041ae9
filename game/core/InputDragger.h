#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace pondaro {

// Tracks a press and drag on its own interface element: how long it is held, how far it was
// dragged and in which of the four directions.
class InputDragger : public engine::Component, public engine::PointerHandler {
 public:
  bool Holding = false;
  float HoldingTime = 0;
  engine::Vec2 DragginDistance;
  engine::Vec2 DragginDirection;

  template <class V>
  void fields(V&) {}

  // One of the four unit vectors by the angle of `distance` (zero counts as right).
  static engine::Vec2 DirectionOf(engine::Vec2 distance);

  unsigned pointerEvents() const override {
    return engine::kPointerDown | engine::kPointerUp | engine::kBeginDrag | engine::kDrag |
           engine::kEndDrag;
  }
  void onPointerDown(const engine::PointerEventData& e) override;
  void onPointerUp(const engine::PointerEventData& e) override;
  void onBeginDrag(const engine::PointerEventData& e) override;
  void onDrag(const engine::PointerEventData& e) override;
  void onEndDrag(const engine::PointerEventData& e) override;

 protected:
  void update() override;

 private:
  float pressTime_ = 0;
  engine::Vec2 dragStart_;
};

}  // namespace pondaro
