#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

// One raw input event as the platform layer or a scripted session delivers it.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    Text,
    FingerDown,
    FingerMove,
    FingerUp
  };
  Type type = Type::PointerMove;
  Vec2 position;  // screen pixels, origin bottom-left
  int finger = 0;
  // Platform-independent key names: "Left", "Right", "Up", "Down", "Return", "Escape", "Backspace",
  // "Space", "Tab", upper-case letters "A".."Z", digits "0".."9".
  std::string key;
  std::string text;  // UTF-8, for Type::Text
  int button = 0;    // mouse button for pointer events: 0 left, 1 right, 2 middle
};

// The queue between whoever produces input and the per-frame sampling in Input.
// The platform must not push pointer events that it synthesised from touches: touches already
// act on the mouse state through the first finger.
class InputEvents {
 public:
  static void push(InputEvent event);
  // Removes and returns everything queued so far, in arrival order.
  static std::vector<InputEvent> takeAll();
  static void clear();
  static bool empty();

  // Shorthands for drivers and tests.
  static void pointerDown(Vec2 position, int button = 0);
  static void pointerMove(Vec2 position);
  static void pointerUp(Vec2 position, int button = 0);
  static void keyDown(const std::string& key);
  static void keyUp(const std::string& key);
  static void text(const std::string& text);
  static void fingerDown(int finger, Vec2 position);
  static void fingerMove(int finger, Vec2 position);
  static void fingerUp(int finger, Vec2 position);

 private:
  static std::mutex& mutex();
  static std::vector<InputEvent>& queue();
};

}  // namespace engine
