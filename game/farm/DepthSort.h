#pragma once

#include "engine/scene/GameObject.h"

namespace pondaro {

// Objects standing on the farm draw above those behind them: the sorting group's order is
// −100 × the height, halves to the even number.
class DepthSort {
 public:
  static void Apply(engine::GameObject& go);
};

}  // namespace pondaro
