#pragma once

#include "engine/runtime/ScriptCommand.h"

namespace engine {

// Turns the input lines of a scripted session into input events: press, move and release of the
// primary pointer, a tap (press and release within one frame), keys and typed text.
class ScriptInput {
 public:
  // Returns false for lines that are not input.
  static bool deliver(const ScriptCommand& command);
};

}  // namespace engine
