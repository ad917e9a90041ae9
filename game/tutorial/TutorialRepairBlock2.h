#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/ToolClass.h"
#include "game/screens/PopupClass.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

class UpgradableControl;

// The main series' repair lesson: the repair tool is chosen, the compass leads to the farm house,
// whose first repair is free; the level reward that follows is shown and closed.
class TutorialRepairBlock2 : public TutorialBlock {
 public:
  engine::Ref<TutorialBlock> nextBlock;
  engine::AssetRef<ToolClass> tool;
  engine::Ref<PopupClass> popup;
  bool waitingSkipBfd = false;

  static constexpr const char* kHouse = "FarmHouse";
  static constexpr const char* kRewardPopup = "BFD";

  template <class V>
  void fields(V& v) {
    v("nextBlock", nextBlock);
    v("tool", tool);
  }

  void OnTrigger() override;
  void Upgrade();

 protected:
  void onApplicationFocus(bool focused) override;

 private:
  engine::Routine Run();
  engine::Routine AwaitReward();
  void Upgraded(engine::Button&) { Upgrade(); }
  void StopListening();
  static UpgradableControl* House();
  static PopupClass* Popup(const char* name);
  // The focus loss sends the close of the reward only once.
  bool focusLossSent_ = false;
  engine::Ref<engine::Button> accept_;
};

}  // namespace pondaro
