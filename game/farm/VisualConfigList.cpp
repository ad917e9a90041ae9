/*
 * Registers VisualConfigList as a definition under its own class name.
 */
#include "game/farm/VisualConfigList.h"

#include "engine/content/DefinitionRegistry.h"

namespace pondaro {

ENGINE_REGISTER_DEFINITION(VisualConfigList, "VisualConfigList");

}  // namespace pondaro
