/*
 * Checks how the planting lesson guides the player from plot to plot until three carrots grow.
 * Each case builds a field, waits for the hand at the tool selector, chooses the hoe and then
 * turns plots into carrots by setting their fields directly. The outcome is compared through the
 * analytics events, the compass target, the probe after the lesson and the stored step key.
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
#include "game/tutorial/HandMaskUI.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using tutorial_test::FieldLessonJson;
using tutorial_test::ManagersJson;
using tutorial_test::OverlayJson;
using State = pondaro::GameManager::gamestate;
using tutorial_test::ProbeBlock;

// The planting lesson before a probe, the farmer with a compass, the overlay with its hands, the
// tool selector, and plots: `plowed` plowed ones, then `carrots` already planted with carrots.
std::string Scene(int plowed, int carrots) {
  std::string field;
  // Scene(4, 0) gives Plot0 to Plot3, all plowed; Scene(0, 3) gives Plot0 to Plot2, all carrots.
  // Numbering runs on across both kinds, so carrots take the highest indices.
  for (int i = 0; i < plowed + carrots; ++i) {
    const bool carrot = i >= plowed;
    // The comma goes before every plot but the first, because JSON allows none after the last.
    field += std::string(i ? "," : "") + R"({"name": "Plot)" + std::to_string(i) +
             R"(", "components": [{"type": "CropControl", "fields": {"state": ")" +
             (carrot ? "crop" : "plow") + R"(", "cropId": )" + (carrot ? "1" : "0") + "}}]}";
  }
  return R"({"kind": "Scene", "objects": [
  )" + ManagersJson() +
         R"(,
  )" +
         FieldLessonJson(field, R"({"name": "Plant", "components": [{"type": "TutorialPlantBlock2",
          "fields": {"nextBlock": "Tutorial/Seeds", "tool": "Tools/Hoe"}}]})",
                         "Seeds") +
         R"(,
  )" + OverlayJson() +
         "," + tutorial_test::ToolSelectorJson(R"("Tools/Hand", "Tools/Hoe")") + "]}";
}

// One field layout with the plots to plant and what should be seen afterwards.
struct PlantCase {
  std::string name;
  int plowed;
  int carrots;
  std::vector<int> planted;  // plots planted with carrots, one a frame, in this order
  // Events expected after "SelectPlow", which the test puts in front itself because every case
  // chooses the hoe.
  std::vector<std::string> events;
  std::string guideAfter;  // the compass' target at the end ("" when off)
  // Whether the lesson finishes, meaning that the probe is triggered and the step key is stored as
  // 1.
  bool ends;
};

class TutorialPlantBlock2Test : public game_test::GameTest,
                                public ::testing::WithParamInterface<PlantCase> {
 protected:
  // The tool assets are written before the scene loads, as the selector's list names them by path.
  void Start(int plowed, int carrots) {
    for (const char* tool : {"Hand", "Hoe"}) {
      content.write(std::string("Tools/") + tool + ".json",
                    R"({"kind": "ToolClass", "fields": {"strength": 5, "topStrength": 5}})");
    }
    content.write("Scenes/Plant.json", Scene(plowed, carrots));
    ProbeBlock::Triggered().clear();
    LoadScene("Plant");
    tw.step();
  }
  // A disabled compass counts as having no target even if one is still set, and an enabled one
  // without a target gives the same empty name.
  std::string CompassTarget() {
    pondaro::CompassController* compass = pondaro::GameManager::farmer->Compass();
    engine::GameObject* target = compass->isEnabled ? compass->target.get() : nullptr;
    return target != nullptr ? target->name() : "";
  }
};

// The hand must be up before the hoe is chosen, since the empty event list at that point proves
// that the lesson was still waiting for the tool.
TEST_P(TutorialPlantBlock2Test, GuidesFromPlotToPlotUntilThreeCarrots) {
  const PlantCase& c = GetParam();
  Start(c.plowed, c.carrots);
  tw.run(0.7f);
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  pondaro::HandMaskUI* hand = pondaro::TutorialManager::main->GetTutorialCanvas()->CurrentHand();
  ASSERT_NE(hand, nullptr);
  // The selector's icon is at (400, 120), so the hand sits half a unit higher.
  EXPECT_EQ(hand->transform().position(), engine::Vec3(400, 120.5f, 0)) << "above the selector";
  EXPECT_TRUE(game_test::AnalyticsEvents().empty()) << "the plow is not in hand yet";
  pondaro::ToolSelector::main->SetTool(pondaro::ToolClass::loadAsset("Tools/Hoe").get());
  tw.step(2);
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  // Two steps follow each planting, so the lesson can notice one carrot, send its event and move
  // the compass before the next plot changes.
  for (int plot : c.planted) {
    auto* crop =
        world().find("Field/Plot" + std::to_string(plot))->getComponent<pondaro::CropControl>();
    // State and crop id are both set before the next step, so the lesson does not see a plot that
    // is half changed.
    crop->state = pondaro::CropControl::states::crop;
    crop->cropId = 1;
    tw.step(2);
  }
  std::vector<std::string> events = {"SelectPlow"};
  events.insert(events.end(), c.events.begin(), c.events.end());
  EXPECT_EQ(game_test::AnalyticsEvents(), events);
  EXPECT_EQ(CompassTarget(), c.guideAfter);
  EXPECT_EQ(ProbeBlock::Triggered(),
            c.ends ? std::vector<std::string>{"Seeds"} : std::vector<std::string>{});
  EXPECT_EQ(engine::prefs().getInt("TutorialStep_Plant", 0), c.ends ? 1 : 0);
}

// Planting 2, 3 and 0 sends FirstSeed at Plot2 although the compass points to Plot0, and the third
// carrot ends the lesson with Plot1 still bare. Carrots present from the start send no FirstSeed:
// one leaves the lesson open without a guide, while three lead straight to LastSeed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialPlantBlock2Test,
    ::testing::Values(
        PlantCase{"NothingPlantedGuidesToTheFirst", 4, 0, {}, {}, "Plot0", false},
        PlantCase{"OnePlantedGuidesToTheNext", 4, 0, {0}, {"FirstSeed"}, "Plot1", false},
        PlantCase{"ThreePlantedEnd", 4, 0, {0, 1, 2}, {"FirstSeed", "LastSeed"}, "", true},
        PlantCase{
            "TheThirdBeforeTheGuideEnds", 4, 0, {2, 3, 0}, {"FirstSeed", "LastSeed"}, "", true},
        PlantCase{"NoPlowedPlotNoGuide", 0, 1, {}, {}, "", false},
        PlantCase{"ThreeCarrotsAlreadyEndAtOnce", 0, 3, {}, {"LastSeed"}, "", true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
