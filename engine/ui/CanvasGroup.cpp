/*
 * Merges the enabled groups from an object up to the root: opacities multiply, and a flag holds
 * only if each merged group sets it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup") {}

CanvasGroup::State CanvasGroup::stateFor(const GameObject& object) {
  State s;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    const CanvasGroup* g = t->gameObject().getComponent<CanvasGroup>();
    if (g == nullptr || !g->enabled()) continue;
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    // Checked after merging, so the ignoring group's own values still count.
    if (g->ignoreParentGroups) break;
  }
  return s;
}

}  // namespace engine
