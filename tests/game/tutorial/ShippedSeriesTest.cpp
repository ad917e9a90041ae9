// The two series of lessons as the shipped farm runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "game/support/GameContent.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using pondaro::TutorialManager;
using Names = std::vector<std::string>;

class ShippedSeriesTest : public game_test::GameTest {
 protected:
  ShippedSeriesTest() { content.copyShipped(); }
  ~ShippedSeriesTest() override { TutorialManager::seriesOverride.reset(); }

  Names Listed() {
    Names names;
    for (const auto& block : TutorialManager::main->TutorialBlocks())
      names.push_back(block->gameObject().name());
    return names;
  }
  static bool Finished() { return engine::prefs().getInt("TutorialFinished", 0) == 1; }
};

TEST_F(ShippedSeriesTest, ANewPlayerOfTheFarmIsLedThroughTheMainSeries) {
  LoadScene("Farm");
  tw.step();
  EXPECT_EQ(Listed(), (Names{"Move", "Cut", "Plant", "Seeds", "Water", "Repair", "Duck"}));
  EXPECT_TRUE(tw.log().contains("Trigger step: Move (TutorialMoveBlock2)"));
  EXPECT_FALSE(TutorialManager::main->TutorialFinished());
}

// The harvest is the numbered series' last lesson: it starts no lesson after it, so the
// tutorial is over when it is.
TEST_F(ShippedSeriesTest, TheNumberedSeriesIsOverWithItsHarvest) {
  TutorialManager::seriesOverride = "Prefabs/Tutorial/NumberedSeries";
  for (const char* done :
       {"CutTool", "FirstWalk", "PickUpGrass", "RepairHouse", "BuySeeds", "PlantSeeds"})
    engine::prefs().setInt(std::string("TutorialStep_") + done, 1);
  LoadScene("Farm");
  tw.step();
  ASSERT_TRUE(tw.log().contains("Trigger step: WaterCrops (TutorialWateringBlock)"));
  // Nothing is planted on the shipped farm: the lesson ends at once.
  tw.run(1);
  EXPECT_TRUE(tw.log().contains("End"));
  EXPECT_EQ(engine::prefs().getInt("TutorialStep_WaterCrops", 0), 1);
  EXPECT_TRUE(Finished());
  EXPECT_TRUE(TutorialManager::main->TutorialFinished());

  Restart("Farm");
  tw.step();
  EXPECT_TRUE(tw.log().contains("Tutorial finished 1"));
}

}  // namespace
