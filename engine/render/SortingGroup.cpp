/*
 * Keeps enabled groups in a list per world and finds the group an object sorts under by walking up
 * its ancestors. Ids count up from 1, which leaves 0 free to mean no group.
 */
#include "engine/render/SortingGroup.h"

#include "engine/render/RenderQueue.h"
#include "engine/render/WorldList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SortingGroup, "SortingGroup") {}

uint32_t SortingGroup::nextId() {
  static uint32_t next = 1;
  return next++;
}

SortingGroup::~SortingGroup() { WorldList<SortingGroup>::removeEverywhere(this); }

void SortingGroup::onEnable() { WorldList<SortingGroup>::add(world(), this); }
void SortingGroup::onDisable() { WorldList<SortingGroup>::remove(world(), this); }

SortGroupKey SortingGroup::keyFor(const GameObject& object) {
  SortGroupKey key;
  // Most scenes have few groups; without any there is nothing to look for.
  if (WorldList<SortingGroup>::of(object.world()).empty()) return key;
  // The walk does not stop at a match: each active group further up overwrites the key, so with
  // groups on both an arm and its character, the character's wins.
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    SortingGroup* g = t->gameObject().getComponent<SortingGroup>();
    if (g != nullptr && g->isActiveAndEnabled()) {
      key = {sortingLayerId(g->sortingLayerName), g->order, g->id_};
    }
  }
  return key;
}

}  // namespace engine
