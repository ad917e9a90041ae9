#pragma once

#include "engine/content/AssetRef.h"
#include "engine/scene/Ref.h"
#include "game/core/PlayerControl.h"
#include "game/core/ToolClass.h"
#include "game/tutorial/TutorialBlock.h"

namespace pondaro {

// The numbered series' first lesson: make sure there is grass to cut, then lead the player to
// the tool selector and to the cutting tool. It does not record itself; the grass pick-up lesson
// records it.
class TutorialCutBlock : public TutorialBlock {
 public:
  engine::Ref<TutorialBlock> nextBlock;
  engine::Ref<PlayerControl> player;
  engine::AssetRef<ToolClass> tool;

  // With this few grass plots the farm is refreshed for the lesson.
  static constexpr int kFewGrassPlots = 9;

  template <class V>
  void fields(V& v) {
    v("nextBlock", nextBlock);
    v("player", player);
    v("tool", tool);
  }

  void OnTrigger() override;

 private:
  engine::Routine Run();
  static void PrepareGrass();
};

}  // namespace pondaro
