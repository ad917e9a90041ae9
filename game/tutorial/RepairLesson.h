#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/ToolClass.h"
#include "game/screens/PopupClass.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

// What the repair lessons of both series share: the repair tool, the farm house's upgrade popup
// whose accept button repairs it, and the wait for the reward popup "BFD" that follows.
class RepairLesson : public TutorialBlock {
 public:
  engine::Ref<TutorialBlock> nextBlock;
  engine::AssetRef<ToolClass> tool;
  engine::Ref<PopupClass> popup;
  bool waitingSkipBfd = false;

  static constexpr const char* kRewardPopup = "BFD";

  template <class V>
  void fields(V& v) {
    v("nextBlock", nextBlock);
    v("tool", tool);
  }

  // The accept button of the upgrade popup was tapped.
  virtual void Upgrade() = 0;
};

}  // namespace pondaro
