#pragma once

#include <string>
#include <vector>

#include "engine/input/InputEvents.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec3.h"

namespace engine {

// Input state for the current frame, sampled once at the start of the frame from InputEvents.
// A press and a release that arrive within one frame still show as down and as up in that frame
// (and the button reads as not held). The mouse's left button acts as one touch (finger id -1);
// real fingers keep their own ids, and the first finger down also drives mouse button 0 when the
// mouse is not pressed, so pointer code works on a phone. A touch is listed in the frame it ends
// with phase Ended; a touch that begins and ends within one frame shows Began in that frame and
// Ended in the next, so no tap is lost.
class Input {
 public:
  static constexpr int kMouseFingerId = -1;

  static Vec3 mousePosition();
  static bool getMouseButtonDown(int button);
  static bool getMouseButton(int button);
  static bool getMouseButtonUp(int button);

  static int touchCount();
  // Touches in the order they began; ended touches are listed in the frame they end.
  static Touch touch(int index);
  static const std::vector<Touch>& touches();

  // "Horizontal": Left/A = -1, Right/D = +1. "Vertical": Down/S = -1, Up/W = +1. Raw: -1, 0 or 1.
  // Unknown axis names read 0.
  static float getAxis(const std::string& axis);
  static float getAxisRaw(const std::string& axis);

  static bool getKey(const std::string& key);
  static bool getKeyDown(const std::string& key);
  static bool getKeyUp(const std::string& key);
  static bool anyKey();
  static bool anyKeyDown();

  // Text typed during this frame (UTF-8), from text events only; editing keys are keys.
  static const std::string& inputString();

  // Consumes every queued event and advances the frame's state. InputSystem calls this at the
  // beginning of each frame.
  static void sample();
  // Forgets all state and drops queued events.
  static void reset();
};

}  // namespace engine
