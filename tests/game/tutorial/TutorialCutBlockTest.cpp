/*
 * Plays the lesson that leads the player to the cutting tool, once by way of the tool popup and
 * once by choosing the tool directly. The fixture's constructor writes the assets, loads the scene
 * and takes one step, so each test starts with the lesson already running. The tests stand in for
 * taps by setting the tool and the game state, then read the pointing hand, the analytics events
 * and the probe's list. Both routes must log the same two events and start the same next lesson.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeBlock.h"
#include "TutorialScene.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/ToolClass.h"
#include "game/persistence/FarmManager.h"
#include "game/screens/ToolSelector.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using State = pondaro::GameManager::gamestate;
using tutorial_test::ProbeBlock;

// The cutting lesson before a probe, the overlay, the tool selector and the tool popup's button
// of the sickle, and two grass plots.
std::string Scene() {
  // The names here depend on each other: nextBlock has to match the path of the probe Walk, and
  // the lesson and the popup button have to name the same tool asset.
  return R"({"kind": "Scene", "objects": [)" + tutorial_test::ManagersJson() + R"(,
  {"name": "FarmManager", "components": [{"type": "FarmManager",
      "fields": {"objDatas": ["Field"], "StoreField": "Field"}}]},
  {"name": "Field", "components": [{"type": "StoreObjControl"}], "children": [
    {"name": "Plot", "components": [{"type": "CropControl", "fields": {"state": "grass"}}]},
    {"name": "Plot2", "components": [{"type": "CropControl", "fields": {"state": "grass"}}]}]},
  )" + tutorial_test::TutorialJson(R"(
     {"name": "Cut", "components": [{"type": "TutorialCutBlock",
         "fields": {"nextBlock": "Tutorial/Walk", "tool": "Tools/Sickle"}}]},
     {"name": "Walk", "components": [{"type": "ProbeBlock"}]})") +
         "," + tutorial_test::OverlayJson() + "," +
         tutorial_test::ToolSelectorJson(R"("Tools/Hand", "Tools/Hoe", "Tools/Sickle")") + R"(,
  {"name": "SickleButton", "transform": {"position": [250, 600, 0]},
   "components": [{"type": "ToolButton", "fields": {"tool": "Tools/Sickle"}}]}]})";
}

class TutorialCutBlockTest : public game_test::GameTest {
 protected:
  TutorialCutBlockTest() {
    content.write("Scenes/Cut.json", Scene());
    for (const char* tool : {"Hand", "Hoe", "Sickle"}) {
      content.write(std::string("Tools/") + tool + ".json",
                    R"({"kind": "ToolClass", "fields": {"strength": 5, "topStrength": 5}})");
    }
    // Cleared before the scene loads, because the static list still holds the names from earlier
    // tests.
    ProbeBlock::Triggered().clear();
    LoadScene("Cut");
    tw.step();
  }
  pondaro::ToolClass* Tool(const std::string& name) {
    return pondaro::ToolClass::loadAsset("Tools/" + name).get();
  }
  pondaro::TutorialCanvas& Overlay() {
    return *pondaro::TutorialManager::main->GetTutorialCanvas();
  }
  std::string Hand() { return tutorial_test::ShownHand(world()); }
  std::vector<std::string> Events() { return game_test::AnalyticsEvents(); }
};

TEST_F(TutorialCutBlockTest, LeadsThroughTheToolPopupToTheCuttingToolAndStartsTheNextLesson) {
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  // Slightly more than half a second, so that a half-second delay has surely run out before the
  // hand is checked.
  tw.run(0.55f);
  EXPECT_TRUE(pondaro::GameManager::farm->update) << "two grass plots are too few";
  EXPECT_TRUE(tw.log().contains("Grass 2"));
  EXPECT_TRUE(Overlay().gameObject().activeSelf());
  EXPECT_EQ(Hand(), "Down 400,120 200x200") << "at the tool selector";

  // The player opens the tool popup: the state is Menu and the hand moves to the sickle's button.
  pondaro::ToolSelector::main->SetTool(Tool("Hoe"));
  // The tool is still the hoe here, so the change to Menu is what moves the lesson on to the
  // popup.
  pondaro::GameManager::SetState(State::Menu);
  tw.step();
  EXPECT_EQ(Events(), std::vector<std::string>{"TapOnToolSelector_2"});
  EXPECT_EQ(Hand(), "");
  tw.run(0.55f);
  // The coordinates are those of SickleButton in the scene above, so moving that button changes
  // this expectation.
  EXPECT_EQ(Hand(), "Down 250,600 100x100");

  pondaro::ToolSelector::main->SetTool(Tool("Sickle"));
  tw.step();
  // The event list is cumulative, so the earlier event is expected again in front of the new one.
  EXPECT_EQ(Events(), (std::vector<std::string>{"TapOnToolSelector_2", "CutTool_3"}));
  EXPECT_EQ(Hand(), "");
  EXPECT_TRUE(ProbeBlock::Triggered().empty()) << "half a second later";
  tw.run(0.55f);
  EXPECT_EQ(ProbeBlock::Triggered(), std::vector<std::string>{"Walk"});
  EXPECT_FALSE(engine::prefs().hasKey("TutorialStep_Cut")) << "a later lesson records it";
}

TEST_F(TutorialCutBlockTest, ChoosingTheToolStraightAwaySkipsThePopupHand) {
  tw.run(0.55f);
  pondaro::ToolSelector::main->SetTool(Tool("Sickle"));
  tw.step();
  // The state was never set to Menu, yet a single step logs both events in the same order as the
  // popup route.
  EXPECT_EQ(Events(), (std::vector<std::string>{"TapOnToolSelector_2", "CutTool_3"}));
  tw.run(0.55f);
  EXPECT_EQ(ProbeBlock::Triggered(), std::vector<std::string>{"Walk"});
}

}  // namespace
