#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/InputControl.h"
#include "game/support/GameContent.h"

namespace input_test {

// Writes down the hub's input events in the order they are raised, with the steering vector
// each one saw.
class InputRecorder : public engine::Component {
 public:
  struct Seen {
    std::string name;
    engine::Vec3 steer;
  };
  std::vector<Seen> seen;

  template <class V>
  void fields(V&) {}

  // The names with runs of the same event written once ("Down Hold Tap Up").
  std::string Compressed() const;
  int Count(const std::string& name) const;

 protected:
  void start() override;

 private:
  void Note(const char* name);
  void Down() { Note("Down"); }
  void Hold() { Note("Hold"); }
  void HoldSwipe() { Note("HoldSwipe"); }
  void HoldUp() { Note("HoldUp"); }
  void Tap() { Note("Tap"); }
  void Up() { Note("Up"); }
};

// A headless world with the input and interface systems, the hub and the touch input; the pointer
// is driven by queued platform events, as the window or a script would.
class InputTest : public game_test::GameTest {
 protected:
  InputTest();
  ~InputTest() override;

  void Press(engine::Vec2 at) { engine::InputEvents::pointerDown(at); }
  void MoveTo(engine::Vec2 at) { engine::InputEvents::pointerMove(at); }
  void Release(engine::Vec2 at) { engine::InputEvents::pointerUp(at); }
  // Frames of 1/60 s until `seconds` of game time passed (at least one frame).
  void Hold(float seconds);

  engine::GameObject* hubObject = nullptr;
  InputRecorder* recorder = nullptr;
};

}  // namespace input_test
