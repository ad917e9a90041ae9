#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Ref.h"

namespace ludex {

class MarketButton;

// The counter's easing: linear, rounded to whole coins, with the counting sound at most every
// 30 frames while the number changes.
class ButtonEasing {
 public:
  ButtonEasing(MarketButton* owner, std::function<void(MarketButton&)> onRepeat, int32_t start)
      : lastInt(start), newInt(start), onRepeat(std::move(onRepeat)), owner(owner) {}

  float Linear(float t, float tMax, float start, float delta);

  int32_t lastInt;
  int32_t newInt;
  std::function<void(MarketButton&)> onRepeat;
  engine::Ref<MarketButton> owner;
};

}  // namespace ludex
