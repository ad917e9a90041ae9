/*
 * Registers SpawnGroupClass as a definition kind under its own name.
 */
#include "game/core/SpawnGroupClass.h"

#include "engine/content/DefinitionRegistry.h"

namespace pondaro {

ENGINE_REGISTER_DEFINITION(SpawnGroupClass, "SpawnGroupClass");

}  // namespace pondaro
