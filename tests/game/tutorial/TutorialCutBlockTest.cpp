#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ProbeBlock.h"
#include "engine/json/Json.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/ToolClass.h"
#include "game/persistence/FarmManager.h"
#include "game/screens/ToolSelector.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"
#include "game/tutorial/HandMaskUI.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using State = pondaro::GameManager::gamestate;
using tutorial_test::ProbeBlock;

// The cutting lesson before a probe, the overlay, the tool selector and the tool popup's button
// of the sickle, and two grass plots.
constexpr std::string_view kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "TimeManager"},
      {"type": "UserManager"}, {"type": "GameManager"}]},
  {"name": "FarmManager", "components": [{"type": "FarmManager",
      "fields": {"objDatas": ["Field"], "StoreField": "Field"}}]},
  {"name": "Field", "components": [{"type": "StoreObjControl"}], "children": [
    {"name": "Plot", "components": [{"type": "CropControl", "fields": {"state": "grass"}}]},
    {"name": "Plot2", "components": [{"type": "CropControl", "fields": {"state": "grass"}}]}]},
  {"name": "Tutorial", "components": [{"type": "TutorialManager",
      "fields": {"tutorialCanvas": "Overlay"}}],
   "children": [
     {"name": "Cut", "components": [{"type": "TutorialCutBlock",
         "fields": {"nextBlock": "Tutorial/Walk", "tool": "Tools/Sickle"}}]},
     {"name": "Walk", "components": [{"type": "ProbeBlock"}]}]},
  {"name": "Overlay", "active": false, "components": [{"type": "TutorialCanvas",
      "fields": {"hands": ["Overlay/Select", "Overlay/Down"]}}],
   "children": [
     {"name": "Frame", "components": [{"type": "RectTransform"}]},
     {"name": "Select", "active": false, "components": [{"type": "RectTransform"},
        {"type": "HandMaskUI", "fields": {"blackBackground": "Overlay/Frame"}}]},
     {"name": "Down", "active": false, "components": [{"type": "RectTransform"},
        {"type": "HandMaskUI", "fields": {"blackBackground": "Overlay/Frame"}}]}]},
  {"name": "Selector", "components": [{"type": "ToolSelector", "fields": {
      "toolIcon": "Selector/Icon", "tools": ["Tools/Hand", "Tools/Hoe", "Tools/Sickle"]}}],
   "children": [{"name": "Icon", "transform": {"position": [400, 120, 0]},
      "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
  {"name": "SickleButton", "transform": {"position": [250, 600, 0]},
   "components": [{"type": "ToolButton", "fields": {"tool": "Tools/Sickle"}}]}]})";

class TutorialCutBlockTest : public game_test::GameTest {
 protected:
  TutorialCutBlockTest() {
    content.write("Scenes/Cut.json", kScene);
    for (const char* tool : {"Hand", "Hoe", "Sickle"}) {
      content.write(std::string("Tools/") + tool + ".json",
                    R"({"kind": "ToolClass", "fields": {"strength": 5, "topStrength": 5}})");
    }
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
  // The shown hand's name, place and frame size ("" when none is shown).
  std::string Hand() {
    pondaro::HandMaskUI* hand = Overlay().CurrentHand();
    if (hand == nullptr || !hand->gameObject().activeInHierarchy()) return "";
    const engine::Vec3 p = hand->transform().position();
    const engine::Vec2 s =
        world().find("Overlay/Frame")->getComponent<engine::RectTransform>()->size();
    return hand->name() + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " " +
           std::to_string(int(s.x)) + "x" + std::to_string(int(s.y));
  }
  std::vector<std::string> Events() { return game_test::AnalyticsEvents(); }
};

TEST_F(TutorialCutBlockTest, LeadsThroughTheToolPopupToTheCuttingToolAndStartsTheNextLesson) {
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  tw.run(0.55f);
  EXPECT_TRUE(pondaro::GameManager::farm->update) << "two grass plots are too few";
  EXPECT_TRUE(tw.log().contains("Grass 2"));
  EXPECT_TRUE(Overlay().gameObject().activeSelf());
  EXPECT_EQ(Hand(), "Down 400,120 200x200") << "at the tool selector";

  // The player opens the tool popup: the state is Menu and the hand moves to the sickle's button.
  pondaro::ToolSelector::main->SetTool(Tool("Hoe"));
  pondaro::GameManager::SetState(State::Menu);
  tw.step();
  EXPECT_EQ(Events(), std::vector<std::string>{"TapOnToolSelector_2"});
  EXPECT_EQ(Hand(), "");
  tw.run(0.55f);
  EXPECT_EQ(Hand(), "Down 250,600 100x100");

  pondaro::ToolSelector::main->SetTool(Tool("Sickle"));
  tw.step();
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
  EXPECT_EQ(Events(), (std::vector<std::string>{"TapOnToolSelector_2", "CutTool_3"}));
  tw.run(0.55f);
  EXPECT_EQ(ProbeBlock::Triggered(), std::vector<std::string>{"Walk"});
}

}  // namespace
