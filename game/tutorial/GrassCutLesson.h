#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

// What the cutting lessons share that end once enough grass drops lie about: the lesson after,
// and the mark of the first cut.
class GrassCutLesson : public TutorialBlock {
 public:
  engine::Ref<TutorialBlock> nextBlock;
  bool firstCutGrassEvent = false;

  template <class V>
  void fields(V& v) {
    v("nextBlock", nextBlock);
    v("firstCutGrassEvent", firstCutGrassEvent);
  }

 protected:
  // Sends `event` the first time exactly one grass drop lies about.
  void NoteFirstCut(const std::string& event);
};

}  // namespace pondaro
