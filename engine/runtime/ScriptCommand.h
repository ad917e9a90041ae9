#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One line of a scripted session.
struct ScriptCommand {
  enum class Kind {
    WaitSeconds,
    WaitFrames,
    Press,
    Move,
    Release,
    Tap,
    KeyDown,
    KeyUp,
    Key,
    Text,
    FocusLost,
    FocusGained,
    ClockAdvance,
    ClockSet,
    Screenshot,
    Log,
    Quit,
  };
  Kind kind = Kind::WaitFrames;
  double number = 0;   // seconds, frames or the clock jump in seconds
  float x = 0, y = 0;  // screen pixels, origin bottom-left
  std::string text;    // key name, typed text, file, or the clock's new local time
  int line = 0;
};

}  // namespace engine
