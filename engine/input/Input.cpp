/*
 * Turns queued input events into the state that the Input queries report for one frame.
 * Input::sample clears the one-frame flags, key sets and typed text, ages the touches, applies the
 * queued events in arrival order, and last copies the touch slots into the public list. Held keys,
 * held buttons and running touches carry over between frames. The shared State has no lock, unlike
 * the event queue, so sampling and queries belong on the same thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>

namespace engine {
namespace {

struct ButtonState {
  bool held = false;
  bool down = false;
  bool up = false;
};

struct TouchSlot {
  Touch touch;
  Vec2 previous;
  bool endPending = false;  // began and ended within one frame: shows Ended next frame
  // A slot that has ended, or is about to, no longer answers to its finger id, so a new press of
  // the same finger in that frame gets its own slot.
  bool live() const { return touch.phase != TouchPhase::Ended && !endPending; }
};

struct State {
  Vec2 mouse;
  std::array<ButtonState, 3> buttons;
  std::optional<int> primaryFinger;  // the finger that drives mouse button 0
  std::vector<TouchSlot> slots;
  std::vector<Touch> touches;
  // held lasts until the key is released; down and up are emptied by each sample.
  std::set<std::string, std::less<>> held, down, up;
  std::string typed;
};

State& state() {
  static State s;
  return s;
}

// Upper-cases single characters so that "a" and "A" are one key; longer names such as "Left" must
// match exactly.
std::string normalizeKey(std::string key) {
  if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

ButtonState* button(int index) {
  if (index < 0 || index >= static_cast<int>(state().buttons.size())) return nullptr;
  return &state().buttons[static_cast<size_t>(index)];
}

void press(int index) {
  // A press of a button already held sets no second down. release leaves down alone, so a click
  // within one frame shows both flags.
  if (ButtonState* b = button(index); b != nullptr && !b->held) {
    b->held = true;
    b->down = true;
  }
}

void release(int index) {
  if (ButtonState* b = button(index); b != nullptr && b->held) {
    b->held = false;
    b->up = true;
  }
}

// The result points into the slots vector, so it is valid only until a slot is added or removed.
TouchSlot* liveSlot(int finger) {
  for (TouchSlot& s : state().slots) {
    if (s.touch.fingerId == finger && s.live()) return &s;
  }
  return nullptr;
}

void beginTouch(int finger, Vec2 position) {
  if (liveSlot(finger) != nullptr) return;
  TouchSlot slot;
  slot.touch = {finger, position, Vec2::zero(), TouchPhase::Began};
  slot.previous = position;
  state().slots.push_back(slot);
}

void moveTouch(int finger, Vec2 position) {
  TouchSlot* s = liveSlot(finger);
  if (s == nullptr) return;
  s->touch.position = position;
  // Measured from where the frame started, so several moves add up: 10 to 13 to 18 gives 8, not 5.
  s->touch.deltaPosition = position - s->previous;
  // Began outlasts moves within its frame, otherwise code waiting for Began would miss the touch.
  if (s->touch.phase != TouchPhase::Began) s->touch.phase = TouchPhase::Moved;
}

void endTouch(int finger, Vec2 position) {
  TouchSlot* s = liveSlot(finger);
  if (s == nullptr) return;
  // The lifting position counts as a last move, so the final delta includes it. The phase this
  // sets is then replaced by Ended, unless the touch is still in Began.
  moveTouch(finger, position);
  if (s->touch.phase == TouchPhase::Began) {
    s->endPending = true;
  } else {
    s->touch.phase = TouchPhase::Ended;
  }
}

// Ended touches leave, pending ends show now, the rest start the frame at rest.
void advanceTouches() {
  auto& slots = state().slots;
  // Erasing must come before the loop: a pending end that turns into Ended below has to stay
  // listed for this frame.
  std::erase_if(slots, [](const TouchSlot& s) { return s.touch.phase == TouchPhase::Ended; });
  for (TouchSlot& s : slots) {
    s.previous = s.touch.position;
    s.touch.deltaPosition = Vec2::zero();
    if (s.endPending) {
      s.endPending = false;
      s.touch.phase = TouchPhase::Ended;
    } else {
      s.touch.phase = TouchPhase::Stationary;
    }
  }
}

void pointerEvent(const InputEvent& e) {
  State& s = state();
  const bool fingerDrivesMouse = s.primaryFinger.has_value();
  if (!fingerDrivesMouse) s.mouse = e.position;
  // While a finger owns button 0, the mouse can neither press nor release it. Moves pass because
  // their button field is 0 by default, and the switch ignores them in this state.
  if (e.button == 0 && fingerDrivesMouse && e.type != InputEvent::Type::PointerMove) return;
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      press(e.button);
      if (e.button == 0) beginTouch(Input::kMouseFingerId, e.position);
      break;
    case InputEvent::Type::PointerMove:
      if (!fingerDrivesMouse) moveTouch(Input::kMouseFingerId, e.position);
      break;
    default:
      release(e.button);
      if (e.button == 0) endTouch(Input::kMouseFingerId, e.position);
      break;
  }
}

void fingerEvent(const InputEvent& e) {
  State& s = state();
  switch (e.type) {
    case InputEvent::Type::FingerDown:
      beginTouch(e.finger, e.position);
      // Only a finger that lands while button 0 is free takes it over. When that finger lifts,
      // others already down don't inherit the button; the next new finger does.
      if (!s.primaryFinger && !s.buttons[0].held) {
        s.primaryFinger = e.finger;
        s.mouse = e.position;
        press(0);
      }
      break;
    case InputEvent::Type::FingerMove:
      moveTouch(e.finger, e.position);
      if (s.primaryFinger == e.finger) s.mouse = e.position;
      break;
    default:
      endTouch(e.finger, e.position);
      if (s.primaryFinger == e.finger) {
        s.mouse = e.position;
        s.primaryFinger.reset();
        release(0);
      }
      break;
  }
}

void keyEvent(const InputEvent& e) {
  State& s = state();
  std::string key = normalizeKey(e.key);
  if (key.empty()) return;
  if (e.type == InputEvent::Type::KeyDown) {
    if (s.held.insert(key).second) s.down.insert(key);  // repeats are not new presses
  } else if (s.held.erase(key) > 0) {
    s.up.insert(std::move(key));
  }
}

void apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::PointerDown:
    case T::PointerMove:
    case T::PointerUp:
      pointerEvent(e);
      break;
    case T::FingerDown:
    case T::FingerMove:
    case T::FingerUp:
      fingerEvent(e);
      break;
    case T::KeyDown:
    case T::KeyUp:
      keyEvent(e);
      break;
    case T::Text:
      state().typed += e.text;
      break;
  }
}

bool anyHeld(std::initializer_list<const char*> keys) {
  return std::any_of(keys.begin(), keys.end(), [](const char* k) { return Input::getKey(k); });
}

}  // namespace

Vec3 Input::mousePosition() { return Vec3(state().mouse); }

bool Input::getMouseButtonDown(int index) {
  const ButtonState* b = button(index);
  return b != nullptr && b->down;
}

bool Input::getMouseButton(int index) {
  const ButtonState* b = button(index);
  return b != nullptr && b->held;
}

bool Input::getMouseButtonUp(int index) {
  const ButtonState* b = button(index);
  return b != nullptr && b->up;
}

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

Touch Input::touch(int index) {
  const auto& t = state().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(index)];
}

// The caller gets a reference to the live list, which the next sample rewrites; copy it to keep
// touches across frames.
const std::vector<Touch>& Input::touches() { return state().touches; }

float Input::getAxisRaw(const std::string& axis) {
  if (axis == "Horizontal") {
    // Opposite keys cancel: Left and D held together give 1 - 1 = 0.
    return (anyHeld({"Right", "D"}) ? 1.0f : 0.0f) - (anyHeld({"Left", "A"}) ? 1.0f : 0.0f);
  }
  if (axis == "Vertical") {
    return (anyHeld({"Up", "W"}) ? 1.0f : 0.0f) - (anyHeld({"Down", "S"}) ? 1.0f : 0.0f);
  }
  return 0;
}

float Input::getAxis(const std::string& axis) { return getAxisRaw(axis); }

bool Input::getKey(const std::string& key) { return state().held.contains(normalizeKey(key)); }

bool Input::getKeyDown(const std::string& key) { return state().down.contains(normalizeKey(key)); }

bool Input::getKeyUp(const std::string& key) { return state().up.contains(normalizeKey(key)); }

// Looks at keys only; mouse buttons and touches don't count.
bool Input::anyKey() { return !state().held.empty(); }

bool Input::anyKeyDown() { return !state().down.empty(); }

const std::string& Input::inputString() { return state().typed; }

void Input::sample() {
  State& s = state();
  for (ButtonState& b : s.buttons) b.down = b.up = false;
  s.down.clear();
  s.up.clear();
  s.typed.clear();
  // Ageing must come before the new events, otherwise a touch begun in this frame would turn
  // Stationary before it was listed.
  advanceTouches();
  for (const InputEvent& e : InputEvents::takeAll()) apply(e);
  s.touches.clear();
  for (const TouchSlot& slot : s.slots) s.touches.push_back(slot.touch);
}

void Input::reset() {
  state() = State{};
  InputEvents::clear();
}

}  // namespace engine
