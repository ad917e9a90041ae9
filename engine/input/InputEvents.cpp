/*
 * Keeps one process-wide queue of input events between producers and the per-frame sampling. The
 * shorthands fill in an event and go through push, and takeAll hands over the whole batch in
 * arrival order. Each access to the queue takes the same mutex, so events may be pushed from other
 * threads.
 */
#include "engine/input/InputEvents.h"

#include <utility>

namespace engine {

// Built on first use, so it is ready even for a push during static initialization.
std::mutex& InputEvents::mutex() {
  static std::mutex m;
  return m;
}

// Returns the bare queue, so callers must hold mutex() while they use it.
std::vector<InputEvent>& InputEvents::queue() {
  static std::vector<InputEvent> q;
  return q;
}

void InputEvents::push(InputEvent event) {
  std::lock_guard lock(mutex());
  queue().push_back(std::move(event));
}

std::vector<InputEvent> InputEvents::takeAll() {
  std::lock_guard lock(mutex());
  std::vector<InputEvent> out;
  // The swap keeps the lock short and empties the queue; events pushed afterwards belong to the
  // next batch.
  out.swap(queue());
  return out;
}

void InputEvents::clear() {
  std::lock_guard lock(mutex());
  queue().clear();
}

bool InputEvents::empty() {
  std::lock_guard lock(mutex());
  return queue().empty();
}

void InputEvents::pointerDown(Vec2 position, int button) {
  push({.type = InputEvent::Type::PointerDown, .position = position, .button = button});
}

void InputEvents::pointerMove(Vec2 position) {
  push({.type = InputEvent::Type::PointerMove, .position = position});
}

void InputEvents::pointerUp(Vec2 position, int button) {
  push({.type = InputEvent::Type::PointerUp, .position = position, .button = button});
}

void InputEvents::keyDown(const std::string& key) {
  push({.type = InputEvent::Type::KeyDown, .key = key});
}

void InputEvents::keyUp(const std::string& key) {
  push({.type = InputEvent::Type::KeyUp, .key = key});
}

void InputEvents::text(const std::string& text) {
  push({.type = InputEvent::Type::Text, .text = text});
}

void InputEvents::fingerDown(int finger, Vec2 position) {
  push({.type = InputEvent::Type::FingerDown, .position = position, .finger = finger});
}

void InputEvents::fingerMove(int finger, Vec2 position) {
  push({.type = InputEvent::Type::FingerMove, .position = position, .finger = finger});
}

void InputEvents::fingerUp(int finger, Vec2 position) {
  push({.type = InputEvent::Type::FingerUp, .position = position, .finger = finger});
}

}  // namespace engine
