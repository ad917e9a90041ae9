/*
 * Gives the engine the scene's layer list on awake, then the aliases, which refer to layers by
 * name.
 */
#include "game/core/SortingLayers.h"

#include "engine/render/RenderQueue.h"
#include "engine/scene/ComponentRegistry.h"

namespace pondaro {

void SortingLayers::awake() {
  engine::setSortingLayers(layers);
  for (const Alias& alias : aliases) engine::aliasSortingLayer(alias.name, alias.sameAs);
}

ENGINE_REGISTER_COMPONENT(SortingLayers, "SortingLayers") {}

}  // namespace pondaro
