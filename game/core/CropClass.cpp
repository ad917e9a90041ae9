/*
 * Defines the shared crop list, initially empty, and registers the crop definition type.
 */
#include "game/core/CropClass.h"

#include "engine/content/DefinitionRegistry.h"

namespace pondaro {

std::vector<std::shared_ptr<CropClass>> CropClass::cropTypes;

ENGINE_REGISTER_DEFINITION(CropClass, "CropClass");

}  // namespace pondaro
