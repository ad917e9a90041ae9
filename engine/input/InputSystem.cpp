/*
 * Ties input sampling to the start of the world's frame.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

void InputSystem::beginFrame() { Input::sample(); }

}  // namespace engine
