#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/ToolClass.h"
#include "game/screens/PopupClass.h"
#include "game/tutorial/RepairLesson.h"

namespace pondaro {

// The main series' repair lesson: the repair tool is chosen, the compass leads to the farm house,
// whose first repair is free; the level reward that follows is shown and closed.
class TutorialRepairBlock2 : public RepairLesson {
 public:
  void OnTrigger() override;
  void Upgrade() override;

 protected:
  void onApplicationFocus(bool focused) override;

 private:
  engine::Routine Run();
  engine::Routine AwaitReward();
  void Upgraded(engine::Button&) { Upgrade(); }
  void StopListening();
  // The focus loss sends the close of the reward only once.
  bool focusLossSent_ = false;
  engine::Ref<engine::Button> accept_;
};

}  // namespace pondaro
