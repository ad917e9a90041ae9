#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/ToolClass.h"
#include "game/tutorial/HarvestLesson.h"

namespace pondaro {

class CropControl;

// The numbered series' harvest lesson: water the planted plots, pick up the carrots with the
// basket and sell them at the bin. The other bins stay closed meanwhile. It starts no lesson
// after it.
class TutorialWateringBlock : public HarvestLesson {
 public:
  void OnTrigger() override;

 private:
  engine::Routine Run();
  engine::Routine Choose(const ToolClass* chosen);
  engine::Routine WaterPlots(std::vector<engine::Ref<CropControl>>& plots);
  // The lesson's end when nothing is (left) planted: the farm is left as it was found.
  void NothingPlanted();
  static void OpenSaleBin();
};

}  // namespace pondaro
