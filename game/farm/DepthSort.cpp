/*
 * Derives a sorting group's order from height: y = 1.25 gives -125, and objects without a group
 * stay unchanged.
 */
#include "game/farm/DepthSort.h"

#include "engine/math/Mathf.h"
#include "engine/render/SortingGroup.h"

namespace pondaro {

void DepthSort::Apply(engine::GameObject& go) {
  if (auto* group = go.getComponent<engine::SortingGroup>())
    group->order = engine::mathf::roundToInt(-100 * go.transform().position().y);
}

}  // namespace pondaro
