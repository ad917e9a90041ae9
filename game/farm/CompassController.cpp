#include "game/farm/CompassController.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

ENGINE_REGISTER_COMPONENT(CompassController, "CompassController") {}

}  // namespace pondaro
