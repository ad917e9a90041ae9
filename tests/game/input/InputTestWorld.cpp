/*
 * Builds the world the input tests share and records hub events with the steering vector of that
 * moment. The static input state is cleared first because it outlives a single test; then systems,
 * hub, input and recorder are created, and one frame starts them.
 */
#include "InputTestWorld.h"

#include <memory>

#include "engine/scene/World.h"
#include "engine/ui/InputField.h"

namespace input_test {

// Reads EventManager::main, so the hub must exist before the recorder starts.
void InputRecorder::start() {
  pondaro::EventManager* hub = pondaro::EventManager::main.get();
  hub->onInputDown.add(this, &InputRecorder::Down);
  hub->onInputHold.add(this, &InputRecorder::Hold);
  hub->onInputHoldSwipe.add(this, &InputRecorder::HoldSwipe);
  hub->onInputHoldUp.add(this, &InputRecorder::HoldUp);
  hub->onInputTap.add(this, &InputRecorder::Tap);
  hub->onInputUp.add(this, &InputRecorder::Up);
}

void InputRecorder::Note(const char* name) {
  seen.push_back({name, pondaro::InputControl::swipeNow - pondaro::InputControl::swipeStart});
}

std::string InputRecorder::Compressed() const {
  std::string out;
  std::string last;
  for (const Seen& s : seen) {
    // Only neighbours merge: Down Hold Hold Down becomes "Down Hold Down".
    if (s.name == last) continue;
    if (!out.empty()) out += " ";
    out += s.name;
    last = s.name;
  }
  return out;
}

int InputRecorder::Count(const std::string& name) const {
  int n = 0;
  for (const Seen& s : seen) n += s.name == name ? 1 : 0;
  return n;
}

InputTest::InputTest() {
  using pondaro::InputControl;
  engine::Input::reset();
  engine::InputEvents::clear();
  InputControl::swipeStart = InputControl::swipeNow = InputControl::mouseToWorld = engine::Vec3();
  InputControl::inputHold = 0;
  InputControl::overUI = false;
  world().addSystem(std::make_shared<engine::InputSystem>());
  world().addSystem(std::make_shared<engine::UiSystem>());
  hubObject = world().createObject("Hub");
  hubObject->addComponent<pondaro::EventManager>();
  world().createObject("Input")->addComponent<InputControl>();
  recorder = world().createObject("Recorder")->addComponent<InputRecorder>();
  tw.step();
}

InputTest::~InputTest() {
  engine::Input::reset();
  engine::InputEvents::clear();
}

void InputTest::Hold(float seconds) {
  tw.step();
  // The step above already used 1/60 s, so Hold(0.1f) runs about 0.083 s more and Hold(0) stays at
  // one frame.
  if (seconds > 1.0f / 60.0f) tw.run(seconds - 1.0f / 60.0f);
}

}  // namespace input_test
