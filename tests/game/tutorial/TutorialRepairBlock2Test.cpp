/*
 * Follows the repair lesson from choosing the hammer through the free house upgrade to the closing
 * of the reward popup, and checks what losing focus does in between. The tests drive the tool
 * selector and the popups directly and step the world after each act so the lesson can react.
 * Tool, upgrade popup, accept button and reward must come in that order, because the lesson waits
 * for them one after another. Effects are read from the shown hand, the buildings, the compass,
 * the analytics events and the probe block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProbeBlock.h"
#include "TutorialScene.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/core/ToolClass.h"
#include "game/farm/UpgradableControl.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"
#include "game/screens/ToolSelector.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using tutorial_test::ManagersJson;
using tutorial_test::OverlayJson;
using tutorial_test::ProbeBlock;
using tutorial_test::ShownHand;
using State = pondaro::GameManager::gamestate;

// The one name serves as the object's name, its canvas group and the start of the button's path,
// so the popup refers to parts of itself. Accept stands at (270, 300), which is where the hand is
// later expected.
std::string Popup(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "CanvasGroup"},
      {"type": "PopupClass", "fields": {"popupGroup": ")" +
         name + R"(", "acceptButton": ")" + name + R"(/Accept"}}],
   "children": [{"name": "Accept", "transform": {"position": [270, 300, 0]},
      "components": [{"type": "RectTransform"}, {"type": "Button"}]}]})";
}

// The repair lesson before a probe, the farm house (broken, then a level for 50) and a barn, the
// upgrade and reward popups, and the tool selector with the hammer.
std::string Scene() {
  return R"({"kind": "Scene", "objects": [
  )" + ManagersJson() +
         R"(,
  {"name": "Farmer", "components": [{"type": "PlayerControl"}, {"type": "CompassController"}]},
  {"name": "FarmHouse", "components": [{"type": "UpgradableControl", "fields": {
      "configs": [{"cost": 0}, {"cost": 50}]}}]},
  {"name": "Barn", "components": [{"type": "UpgradableControl", "fields": {
      "configs": [{"cost": 0}, {"cost": 20}]}}]},
  )" + Popup("UpgradePopup") +
         "," + Popup("BFD") + R"(,
  )" + tutorial_test::TutorialJson(R"(
     {"name": "Repair", "components": [{"type": "TutorialRepairBlock2", "fields": {
         "nextBlock": "Tutorial/Duck", "tool": "Tools/Hammer"}}]},
     {"name": "Duck", "components": [{"type": "ProbeBlock"}]})") +
         "," + OverlayJson() + "," +
         tutorial_test::ToolSelectorJson(R"("Tools/Hand", "Tools/Hammer")") + "]}";
}

// Fixture for the repair lesson, also used as the base of the focus tests; a test calls Start
// itself.
class TutorialRepairBlock2Test : public game_test::GameTest {
 protected:
  void Start() {
    for (const char* tool : {"Hand", "Hammer"}) {
      content.write(std::string("Tools/") + tool + ".json",
                    R"({"kind": "ToolClass", "fields": {"strength": 5, "topStrength": 5}})");
    }
    content.write("Scenes/Repair.json", Scene());
    ProbeBlock::Triggered().clear();
    LoadScene("Repair");
    tw.step();
  }
  // The building is looked up by name and dereferenced unchecked, so it must be active in the
  // scene.
  pondaro::UpgradableControl* Building(const char* name) {
    return world().find(name)->getComponent<pondaro::UpgradableControl>();
  }
  static pondaro::PopupClass* Menu(const char* name) { return pondaro::MenuManager::GetMenu(name); }
  // Chooses the hammer, opens the upgrade popup and accepts it.
  void RepairTheHouse() {
    // The short run brings the lesson to its wait for a tool. The two steps after each later act
    // let it move on, which yields the events RepairTool, OpenedUpgradablePopup and Upgrade in
    // turn.
    tw.run(0.2f);
    pondaro::ToolSelector::main->SetTool(pondaro::ToolClass::loadAsset("Tools/Hammer").get());
    tw.step(2);
    Menu("UpgradePopup")->OnMenu();
    tw.step(2);
    Menu("UpgradePopup")->acceptButton->click();
    tw.step(2);
  }
  // Reads all events recorded so far, so the count covers the whole test and not just the latest
  // act.
  static int Count(const std::string& event) {
    const std::vector<std::string> events = game_test::AnalyticsEvents();
    return int(std::count(events.begin(), events.end(), event));
  }
  // Gives an empty name when the compass is off, even if it still holds a target, or when it has
  // none.
  std::string CompassTarget() {
    pondaro::CompassController* compass = pondaro::GameManager::farmer->Compass();
    engine::GameObject* target = compass->isEnabled ? compass->target.get() : nullptr;
    return target != nullptr ? target->name() : "";
  }
};

// Walks through the whole lesson and checks after each act what is shown, enabled and recorded.
TEST_F(TutorialRepairBlock2Test, RepairsTheHouseForFreeAndWaitsForTheReward) {
  Start();
  tw.run(0.2f);
  // The hand stands at the selector's icon, with a frame of 200 by 200 around it.
  EXPECT_EQ(ShownHand(world()), "Down 400,120 200x200");
  EXPECT_FALSE(Building("FarmHouse")->enabled()) << "buildings start off in the tutorial";
  pondaro::ToolSelector::main->SetTool(pondaro::ToolClass::loadAsset("Tools/Hammer").get());
  tw.step(2);
  EXPECT_EQ(game_test::AnalyticsEvents(), std::vector<std::string>{"RepairTool"});
  EXPECT_EQ(CompassTarget(), "FarmHouse");
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  EXPECT_TRUE(Building("FarmHouse")->enabled());
  // The house's second level is configured with a cost of 50, so a cost of 0 shows that the lesson
  // overrides it.
  EXPECT_EQ(Building("FarmHouse")->NextCost(), 0) << "the first repair is free";
  EXPECT_FALSE(Building("Barn")->enabled());

  Menu("UpgradePopup")->OnMenu();
  tw.step(2);
  EXPECT_EQ(ShownHand(world()), "Down 270,300 400x200") << "at the accept button";
  // The barn comes back as soon as the popup opens, before the upgrade is accepted.
  EXPECT_TRUE(Building("Barn")->enabled());
  Menu("UpgradePopup")->acceptButton->click();
  tw.step(2);
  EXPECT_EQ(game_test::AnalyticsEvents(),
            (std::vector<std::string>{"RepairTool", "OpenedUpgradablePopup", "Upgrade"}));
  // The step is recorded at the upgrade, while the next block is held back until the reward has
  // been closed.
  EXPECT_EQ(engine::prefs().getInt("TutorialStep_Repair", 0), 1);
  EXPECT_EQ(CompassTarget(), "");
  EXPECT_EQ(ShownHand(world()), "");

  Menu("BFD")->OnMenu();
  // The hand is still absent 1.4 seconds after the reward opens and present after 1.6, so its
  // delay lies between the two.
  tw.run(1.4f);
  EXPECT_EQ(ShownHand(world()), "");
  tw.run(0.2f);
  EXPECT_NE(ShownHand(world()), "") << "the tapping hand points at the reward";
  EXPECT_FALSE(pondaro::TutorialManager::main->GetTutorialCanvas()->Blocker()->activeSelf());
  EXPECT_TRUE(ProbeBlock::Triggered().empty());
  Menu("BFD")->OffMenu();
  tw.step(2);
  EXPECT_EQ(Count("ClosedBFD"), 1);
  EXPECT_EQ(ProbeBlock::Triggered(), std::vector<std::string>{"Duck"});
  // The next block is the probe, which shows no overlay of its own, so the overlay stays off once
  // the lesson is over.
  EXPECT_FALSE(pondaro::TutorialManager::main->GetTutorialCanvas()->gameObject().activeSelf());
  // Clicking the accept button later is the player's own upgrade, not the lesson's.
  Menu("UpgradePopup")->OnMenu();
  tw.step(2);
  Menu("UpgradePopup")->acceptButton->click();
  tw.step(2);
  EXPECT_EQ(Count("Upgrade"), 1);
}

// Counts of focus losses before and after the upgrade, whether the reward is then opened and
// closed, and how many ClosedBFD events should result.
struct FocusCase {
  std::string name;
  int lossesBeforeUpgrade;
  int lossesWhileAwaited;
  bool closed;
  int closedEvents;
};

// Adds the parameter to the repair fixture in a class of its own, so the plain test above is not
// run once per case.
class RepairFocusTest : public TutorialRepairBlock2Test,
                        public ::testing::WithParamInterface<FocusCase> {};

TEST_P(RepairFocusTest, FocusLossWhileTheRewardIsAwaitedSendsItsCloseOnce) {
  const FocusCase& c = GetParam();
  Start();
  // These losses happen before the reward is awaited and must not send its event.
  for (int k = 0; k < c.lossesBeforeUpgrade; ++k) {
    tw.focus(false);
    tw.focus(true);
  }
  RepairTheHouse();
  for (int k = 0; k < c.lossesWhileAwaited; ++k) {
    tw.focus(false);
    // The step while unfocused lets the loss take effect before focus returns.
    tw.step();
    tw.focus(true);
  }
  if (c.closed) {
    Menu("BFD")->OnMenu();
    // Waits past the hand's delay, so the popup is closed with the hand already shown.
    tw.run(1.6f);
    Menu("BFD")->OffMenu();
    tw.step(2);
  }
  EXPECT_EQ(Count("ClosedBFD"), c.closedEvents);
  // The probe follows the closing of the popup; an event sent by a focus loss does not start it.
  EXPECT_EQ(ProbeBlock::Triggered().size(), c.closed ? 1u : 0u);
}

// Three losses still give one event, as the loss is reported once. A loss followed by a real close
// gives two: one from the loss and one from the popup.
INSTANTIATE_TEST_SUITE_P(Cases, RepairFocusTest,
                         ::testing::Values(FocusCase{"NoLoss", 0, 0, false, 0},
                                           FocusCase{"LossBeforeTheUpgrade", 2, 0, false, 0},
                                           FocusCase{"OneLoss", 0, 1, false, 1},
                                           FocusCase{"ThreeLosses", 0, 3, false, 1},
                                           FocusCase{"LossThenClose", 0, 1, true, 2}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
