#pragma once

#include "engine/scene/Ref.h"
#include "game/tutorial/GrassCutLesson.h"

namespace pondaro {

class CropControl;

// The main series' cutting lesson: the cutting tool is put in hand and the compass leads the
// farmer from one grass plot to the next until a few are cut.
class TutorialCutBlock2 : public GrassCutLesson {
 public:
  // More grass drops than this end the lesson.
  static constexpr int kEnoughDrops = 5;
  // Cutting this many plots ends the lesson.
  static constexpr int kEnoughCuts = 3;

  void OnTrigger() override;

 private:
  engine::Routine Run();
  static void GuideToFirstGrass();
};

}  // namespace pondaro
