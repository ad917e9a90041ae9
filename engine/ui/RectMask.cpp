/*
 * Registers RectMask as a component, with nothing in the registration body.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask, "RectMask") {}

}  // namespace engine
