#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/ItemObj.h"
#include "game/core/ToolClass.h"
#include "game/tutorial/PlantingLesson.h"

namespace pondaro {

// The numbered series' planting lesson: the plow is chosen and the player plants the seeds of
// the seed store's first offer until none are left.
class TutorialSelectHoelBlock : public PlantingLesson {
 public:
  void OnTrigger() override;

 private:
  engine::Routine Run();
  // The player's count of the lesson's seeds (0 without them).
  int Seeds() const;
};

}  // namespace pondaro
