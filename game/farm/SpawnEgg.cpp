#include "game/farm/SpawnEgg.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

ENGINE_REGISTER_COMPONENT(SpawnEgg, "SpawnEgg") {}

}  // namespace pondaro
