#pragma once

#include "engine/math/Vec2.h"

namespace engine {

class GameObject;

// What an interface element learns about the pointer. Positions are screen pixels, origin
// bottom-left.
struct PointerEventData {
  Vec2 position;
  Vec2 delta;          // since the last frame
  Vec2 pressPosition;  // where the press began
  int button = 0;
  bool dragging = false;
  GameObject* pressed = nullptr;  // the element that took the press
  GameObject* hovered = nullptr;  // the top element under the pointer
};

enum PointerEventKind : unsigned {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerEnter = 1u << 2,
  kPointerExit = 1u << 3,
  kPointerClick = 1u << 4,
  kBeginDrag = 1u << 5,
  kDrag = 1u << 6,
  kEndDrag = 1u << 7,
  kAllPointerEvents = 0xFF,
};

// Implemented by components that react to the pointer on their element. Notifications go to the
// nearest object, from the hit element upwards, that has a handler for that kind of notification:
// a button inside a scroll view takes presses and clicks while the scroll view takes drags. A
// press whose drag another handler takes is cancelled: it gets its up, but no click.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Which notifications this handler takes (a mask of PointerEventKind).
  virtual unsigned pointerEvents() const { return kAllPointerEvents; }
  virtual void onPointerDown(const PointerEventData&) {}
  virtual void onPointerUp(const PointerEventData&) {}
  virtual void onPointerEnter(const PointerEventData&) {}
  virtual void onPointerExit(const PointerEventData&) {}
  virtual void onPointerClick(const PointerEventData&) {}
  virtual void onBeginDrag(const PointerEventData&) {}
  virtual void onDrag(const PointerEventData&) {}
  virtual void onEndDrag(const PointerEventData&) {}
};

}  // namespace engine
