#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/tutorial/TutorialBlock.h"
#include "game/tutorial/TutorialCanvas.h"

namespace pondaro {

// Finds the tutorial's blocks below its object, starts the first one not yet done and records
// progress per block in the preference store, so that a restart resumes at the right block.
class TutorialManager : public engine::Component {
 public:
  static engine::Ref<TutorialManager> main;

  // Blocks on active objects below this one, in hierarchy order (collected when created).
  std::vector<engine::Ref<TutorialBlock>> tutorialBlocks;
  std::string tutorialKey = "TutorialStep_";
  std::string tutorialFinishedKey = "TutorialFinished";
  engine::Ref<TutorialCanvas> tutorialCanvas;
  bool tutorialFinished = false;
  // The template of the series of lessons that is loaded below this object when it is created;
  // empty for only the blocks placed below it.
  std::string series;
  // A series chosen for the run (the command line); it replaces `series` and the series placed
  // below the manager.
  static std::optional<std::string> seriesOverride;

  template <class V>
  void fields(V& v) {
    v("tutorialCanvas", tutorialCanvas);
    v("series", series);
  }

  const std::vector<engine::Ref<TutorialBlock>>& TutorialBlocks() const { return tutorialBlocks; }
  TutorialCanvas* GetTutorialCanvas() const;
  bool TutorialFinished() const { return tutorialFinished; }

  void TriggerFirstBlock();
  void Trigger(TutorialBlock* tutorialBlock);
  // Records the block as done; the last listed block also finishes the tutorial.
  void Finish(TutorialBlock* tutorialBlock);
  // The progress key of a block.
  std::string StepKey(const TutorialBlock& block) const;

 protected:
  void awake() override;
  void start() override;

 private:
  void LoadSeries();
  void CollectBlocks();
  void HideOverlay();

  // The first block starts once its object is active, which it is not yet while the scene is
  // being created.
  engine::Ref<TutorialBlock> firstBlock_;
  bool hideOverlay_ = false;
};

}  // namespace pondaro
