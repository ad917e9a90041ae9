#include "game/screens/StoreControl.h"

#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

ENGINE_REGISTER_COMPONENT(StoreControl, "StoreControl") {}

}  // namespace pondaro
