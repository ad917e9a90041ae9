/*
 * Registers AdGenericCall, whose reward is defined in its header and invokes callEvent.
 */
#include "game/services/AdGenericCall.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

ENGINE_REGISTER_COMPONENT(AdGenericCall, "AdGenericCall") {}

}  // namespace pondaro
