/*
 * Registers InventoryList as a definition under its own class name.
 */
#include "game/persistence/InventoryList.h"

#include "engine/content/DefinitionRegistry.h"

namespace pondaro {

ENGINE_REGISTER_DEFINITION(InventoryList, "InventoryList");

}  // namespace pondaro
