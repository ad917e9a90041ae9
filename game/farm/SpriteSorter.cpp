/*
 * Writes a draw order worked out from each entry's y position, skipping references that are empty.
 */
#include "game/farm/SpriteSorter.h"

#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace pondaro {

// y = 1.2 gives -120 and y = -0.5 gives 50, so the lower one is drawn later.
int SpriteSorter::DepthOrder(float y) { return engine::mathf::roundToInt(-100 * y); }

void SpriteSorter::SetSorts() {
  for (const auto& entry : sorts) {
    if (engine::SortingGroup* group = entry.get()) {
      group->order = DepthOrder(group->transform().position().y);
    }
  }
  for (const auto& entry : sprites) {
    if (engine::SpriteRenderer* sprite = entry.get()) {
      sprite->setOrder(DepthOrder(sprite->transform().position().y));
    }
  }
}

ENGINE_REGISTER_COMPONENT(SpriteSorter, "SpriteSorter") {
  b.op("SetSorts", &SpriteSorter::SetSorts);
}

}  // namespace pondaro
