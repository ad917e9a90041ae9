#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/ToolClass.h"
#include "game/screens/PopupClass.h"
#include "game/tutorial/RepairLesson.h"

namespace pondaro {

// The numbered series' repair lesson: with the hammer in hand the compass leads to the farm
// house, whose first repair is free; the repair levels the farmer up and brings a duck, nearly
// grown and nearly fond of the player, and the lesson ends when its welcome closes.
class TutorialRepairBlock : public RepairLesson {
 public:
  static constexpr const char* kDuck = "Prefabs/Duck";
  // Where the gift duck comes, below the farm's spawn field.
  static constexpr float kDuckX = 0.7f;
  static constexpr float kDuckY = 20.55f;

  void OnTrigger() override;
  void Upgrade() override;

 protected:
  void onApplicationFocus(bool focused) override;

 private:
  engine::Routine Run();
  engine::Routine DuckGift();
  engine::Routine RewardWait();
  void Accepted(engine::Button&) { Upgrade(); }
  engine::Button* AcceptButton() const;
};

}  // namespace pondaro
