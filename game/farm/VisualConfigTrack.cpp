/*
 * Registers VisualConfigTrack as a component that offers no named operations.
 */
#include "game/farm/VisualConfigTrack.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

ENGINE_REGISTER_COMPONENT(VisualConfigTrack, "VisualConfigTrack") {}

}  // namespace pondaro
