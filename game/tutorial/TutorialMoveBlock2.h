#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

// The main series' first lesson: a welcome from the farm's previous owner, then the player walks
// the farmer up from the farm's gate.
class TutorialMoveBlock2 : public TutorialBlock {
 public:
  engine::Ref<TutorialBlock> nextBlock;
  // Shows how to walk.
  engine::Ref<engine::GameObject> tutorialMoveHand;
  bool infoNoteShowed = false;
  bool infoNoteReady = false;
  bool triggered = false;

  static constexpr float kStartY = -13.5f;
  // Walking past this height ends the lesson.
  static constexpr float kWalkedY = -12.0f;

  template <class V>
  void fields(V& v) {
    v("nextBlock", nextBlock);
    v("tutorialMoveHand", tutorialMoveHand);
  }

  void OnTrigger() override;

 private:
  engine::Routine Run();
  bool Walked() const;
};

}  // namespace pondaro
