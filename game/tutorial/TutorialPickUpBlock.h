#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/ToolClass.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

class DropItemControl;

// The numbered series' pick-up lesson: with the basket in hand the compass leads from one grass
// drop to the next, then to the bin, until the pile is sold. It records itself and the two
// lessons before it, which do not record themselves.
class TutorialPickUpBlock : public TutorialBlock {
 public:
  engine::Ref<TutorialBlock> nextBlock;
  engine::AssetRef<ToolClass> tool;

  template <class V>
  void fields(V& v) {
    v("nextBlock", nextBlock);
    v("tool", tool);
  }

  void OnTrigger() override;

 private:
  engine::Routine Run();
  engine::Routine PickUpGrass();
  // Takes the drop now at `index` of the pile off the list, and the ones that are gone.
  static bool TakeOff(std::vector<engine::Ref<DropItemControl>>& grass, int index);
};

}  // namespace pondaro
