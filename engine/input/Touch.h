#pragma once

#include "engine/math/Vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse acting as a finger) as seen in the current frame.
struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
