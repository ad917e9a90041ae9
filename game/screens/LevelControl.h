#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/LevelUnlocks.h"

namespace pondaro {

// The farmer's level beside the heart-shaped bar: points fill the bar, a full bar raises the level
// and makes the new level's items available.
class LevelControl : public engine::Component {
 public:
  static constexpr const char* kLevelKey = "Level";
  static constexpr const char* kFillKey = "LevelFill";
  static constexpr const char* kRewardPopup = "BFD";

  static int level;
  // The display that keeps `level`, once it has started; none without a level display.
  static engine::Ref<LevelControl> main;

  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Text> levelText;
  int currentLevel = 0;
  int currentFill = 0;
  std::vector<LevelUnlocks> levelUnlocks;

  template <class V>
  void fields(V& v) {
    v("fill", fill);
    v("levelText", levelText);
    v("currentLevel", currentLevel);
    v("currentFill", currentFill);
    v("levelUnlocks", levelUnlocks);
  }

  void IncreaseLevel(int amount);
  void UnlockItems();
  void UnlockPrev();
  void SetDisplay();
  void SaveValues();
  // The last level has been completed: the table has no entry for the current level.
  bool AtTop() const;

 protected:
  void start() override;

 private:
  void Unlock(const LevelUnlocks& entry);
  void RaiseLevel();
  void ShowReward(const LevelUnlocks& entry);
};

}  // namespace pondaro
