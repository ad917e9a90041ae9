#pragma once

#include "engine/scene/Ref.h"
#include "game/tutorial/GrassCutLesson.h"

namespace pondaro {

// The numbered series' first walk: the compass points at the farm and the player cuts grass
// until a few grass drops lie about. It neither records itself nor takes the compass away; the
// grass pick-up lesson does both.
class TutorialFirstWalkBlock : public GrassCutLesson {
 public:
  // More grass drops than this end the lesson.
  static constexpr int kEnoughDrops = 4;

  void OnTrigger() override;

 private:
  engine::Routine Run();
};

}  // namespace pondaro
