#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioOutput.h"
#include "engine/math/Vec2.h"
#include "game/core/ItemObj.h"
#include "game/core/PlayerControl.h"
#include "game/core/ToolClass.h"
#include "game/farm/CropControl.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/ObjectPileUp.h"
#include "game/support/GameContent.h"

namespace farm_test {

// A small farm: the managers, a seed selector, the plot holder of the farm file, a farmer with
// its pile, and content with crops 0 to 5 (carrot at 1 with three stages, grass at 4, wheat at 5),
// every tool kind, and the drop templates "DropItem" and "Poop". Every tool wears.
class FarmTest : public game_test::GameTest {
 protected:
  explicit FarmTest(bool tutorialFinished = true);
  ~FarmTest() override;

  void Start();
  pondaro::ToolClass& Tool(const std::string& name);
  pondaro::ItemObj& Item(const std::string& name);
  // Selects the tool (and hands it to the farmer).
  void Hold(pondaro::ToolClass& tool);
  void OwnSeeds(int carrots);
  // A plot under the holder, set up in that state.
  pondaro::CropControl* Plot(engine::Vec2 at, pondaro::CropControl::states state, int cropId = 0,
                             int growth = 0);
  pondaro::DropItemControl* Spawn(const std::string& templateName, const std::string& item,
                                  engine::Vec2 at);
  // The active drops in the world.
  std::vector<pondaro::DropItemControl*> Drops();
  pondaro::ObjectPileUp& Pile();
  pondaro::PlayerControl& Farmer();
  int Played(const std::string& sound) const { return audio->playCount(sound); }

  std::shared_ptr<engine::RecordingAudioOutput> audio;

 private:
  bool started_ = false;
  bool tutorialFinished_;
};

}  // namespace farm_test
