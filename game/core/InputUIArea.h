#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace pondaro {

// An interface area the farm's touch input does not reach: the pointer entering it (or any
// element below it) is over the interface, leaving it is not.
class InputUIArea : public engine::Component, public engine::PointerHandler {
 public:
  template <class V>
  void fields(V&) {}

  unsigned pointerEvents() const override { return engine::kPointerEnter | engine::kPointerExit; }
  void onPointerEnter(const engine::PointerEventData& e) override;
  void onPointerExit(const engine::PointerEventData& e) override;
};

}  // namespace pondaro
