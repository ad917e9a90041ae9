#include "game/farm/MobObj.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

ENGINE_REGISTER_COMPONENT(MobObj, "MobObj") {}

}  // namespace pondaro
