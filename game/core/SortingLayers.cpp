#include "game/core/SortingLayers.h"

#include "engine/render/RenderQueue.h"
#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

void SortingLayers::awake() { engine::setSortingLayers(layers); }

ENGINE_REGISTER_COMPONENT(SortingLayers, "SortingLayers") {}

}  // namespace pondaro
