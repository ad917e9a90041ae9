/*
 * Plays the grass cutting lesson in a generated scene and checks what ends it: plots turned to
 * dirt, or grass drops shown. Start writes the tool and scene files before loading the scene, Cut
 * changes single plots, and the test body then reveals the drops one by one. The outcome is read
 * from the analytics events, the probe's list, the saved step flag and the compass target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeBlock.h"
#include "TutorialScene.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/core/ToolClass.h"
#include "game/farm/CropControl.h"
#include "game/screens/ToolSelector.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using tutorial_test::FieldLessonJson;
using tutorial_test::ManagersJson;
using tutorial_test::OverlayJson;
using State = pondaro::GameManager::gamestate;
using tutorial_test::ProbeBlock;

// The cutting lesson before a probe, the farmer with a compass, the tool selector, `plots` grass
// plots and seven grass drops that start hidden.
std::string Scene(int plots) {
  std::string field;
  // The comma goes before each plot but the first, so the JSON array stays valid; zero plots leave
  // the string empty.
  for (int i = 0; i < plots; ++i) {
    field += std::string(i ? "," : "") + R"({"name": "Plot)" + std::to_string(i) +
             R"(", "components": [{"type": "CropControl", "fields": {"state": "grass"}}]})";
  }
  std::string drops;
  for (int i = 0; i < 7; ++i) {
    drops += std::string(i ? "," : "") + R"({"name": "Drop)" + std::to_string(i) +
             R"(", "active": false, "components": [{"type": "DropItemControl",
                 "fields": {"id": 1}}]})";
  }
  return R"({"kind": "Scene", "objects": [
  )" + ManagersJson() +
         R"(,
  )" +
         FieldLessonJson(field, R"({"name": "Cut", "components": [{"type": "TutorialCutBlock2",
                                "fields": {"nextBlock": "Tutorial/Plant"}}]})",
                         "Plant") +
         R"(,
  )" + OverlayJson() +
         "," + tutorial_test::ToolSelectorJson(R"("Tools/Hand", "Tools/Sickle", "Tools/Hoe")") +
         R"(,
  {"name": "Drops", "children": [)" +
         drops + "]}]}";
}

// One row of the table. Cuts must not exceed plots and drops must not exceed seven, since both
// serve as indexes into the scene's objects.
struct CutCase {
  std::string name;
  int plots;
  int cuts;   // plots turned to dirt, one a frame
  int drops;  // grass drops shown after the cuts
  std::vector<std::string> events;
  bool ends;
};

class TutorialCutBlock2Test : public game_test::GameTest,
                              public ::testing::WithParamInterface<CutCase> {
 protected:
  void Start(int plots) {
    for (const char* tool : {"Hand", "Sickle", "Hoe"}) {
      content.write(std::string("Tools/") + tool + ".json",
                    R"({"kind": "ToolClass", "fields": {"strength": 5, "topStrength": 5}})");
    }
    content.write("Scenes/Cut.json", Scene(plots));
    // The list is static and outlives a test, so names from an earlier case would otherwise still
    // be in it.
    ProbeBlock::Triggered().clear();
    LoadScene("Cut");
    tw.step();
  }
  void Cut(int plot) {
    world().find("Field/Plot" + std::to_string(plot))->getComponent<pondaro::CropControl>()->state =
        pondaro::CropControl::states::dirt;
    tw.run(0.1f);
  }
  // Gives null for a disabled compass as well as for one without a target, so a non-null result
  // proves both that it is on and that it points somewhere.
  engine::GameObject* CompassTarget() {
    pondaro::CompassController* compass = pondaro::GameManager::farmer->Compass();
    return compass->isEnabled ? compass->target.get() : nullptr;
  }
};

TEST_P(TutorialCutBlock2Test, EndsOnCutsOrDrops) {
  const CutCase& c = GetParam();
  Start(c.plots);
  EXPECT_TRUE(world().find("Overlay/FullBlocker") != nullptr);
  tw.run(0.35f);
  EXPECT_EQ(pondaro::ToolSelector::currentTool,
            pondaro::ToolClass::loadAsset("Tools/Sickle").get());
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  for (int i = 0; i < c.cuts; ++i) Cut(i);
  for (int i = 0; i < c.drops; ++i) {
    world().find("Drops")->transform().children()[size_t(i)]->gameObject().setActive(true);
    tw.step(2);
  }
  tw.step(2);
  // The table lists only the events before the end; the closing event is appended here, so
  // SixDropsEnd expects FirstCutGrass and then EndCutGrass.
  std::vector<std::string> events = c.events;
  if (c.ends) events.push_back("EndCutGrass");
  EXPECT_EQ(game_test::AnalyticsEvents(), events);
  EXPECT_EQ(ProbeBlock::Triggered(),
            c.ends ? std::vector<std::string>{"Plant"} : std::vector<std::string>{});
  EXPECT_EQ(engine::prefs().getInt("TutorialStep_Cut", 0), c.ends ? 1 : 0);
  if (c.ends) {
    EXPECT_EQ(CompassTarget(), nullptr);
  } else {
    ASSERT_NE(CompassTarget(), nullptr);
    // Plots are cut from index 0 upwards, so after two cuts of five the compass must point at
    // Plot2.
    EXPECT_EQ(CompassTarget()->name(), "Plot" + std::to_string(c.cuts)) << "the first grass left";
  }
}

// The rows pin the limits: with five plots two cuts wait and three end the lesson, while two cuts
// suffice when there are only two plots. With eight plots and one cut, one drop gives just the
// first event and six drops end it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialCutBlock2Test,
    ::testing::Values(CutCase{"NoGrass", 0, 0, 0, {}, true},
                      CutCase{"TwoCutsOfFiveWait", 5, 2, 0, {}, false},
                      CutCase{"ThreeCutsEndWithoutDrops", 5, 3, 0, {}, true},
                      CutCase{"AllOfTwoCut", 2, 2, 0, {}, true},
                      CutCase{"OneDropIsTheFirstCut", 8, 1, 1, {"FirstCutGrass"}, false},
                      CutCase{"SixDropsEnd", 8, 1, 6, {"FirstCutGrass"}, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
