#include "engine/render/Drawable.h"

#include "engine/render/WorldList.h"

namespace engine {

Drawable::~Drawable() { WorldList<Drawable>::removeEverywhere(this); }

void Drawable::registerDrawable(World& world) { WorldList<Drawable>::add(world, this); }
void Drawable::unregisterDrawable(World& world) { WorldList<Drawable>::remove(world, this); }

}  // namespace engine
