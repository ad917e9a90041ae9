/*
 * Plays the welcome lesson from start to end in one scene: the note opens, a press closes it, and
 * the lesson finishes when the farmer has walked far enough. Simulated pointer events go into a
 * global queue that the input system reads while the world steps, so a step must follow an event
 * before its effect can be checked. Progress is observed through analytics events, a stored
 * preference and the probe block that follows the lesson.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProbeBlock.h"
#include "TutorialScene.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/screens/AlertPopup.h"
#include "game/screens/PopupClass.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"
#include "game/tutorial/HandMaskUI.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using State = pondaro::GameManager::gamestate;
using tutorial_test::ProbeBlock;

// The welcome lesson before a probe, the overlay with its blockers, the alert and the farmer.
std::string Scene() {
  // The lesson's nextBlock is the probe Cut, so the name Cut in the trigger list shows that the
  // lesson handed over control.
  return R"({"kind": "Scene", "objects": [)" + tutorial_test::ManagersJson() + R"(,
  {"name": "Farmer", "transform": {"position": [3, 2, 0]}, "components": [{"type": "PlayerControl"}]},
  {"name": "Tutorial", "components": [{"type": "TutorialManager",
      "fields": {"tutorialCanvas": "Overlay"}}],
   "children": [
     {"name": "Move", "components": [{"type": "TutorialMoveBlock2",
         "fields": {"nextBlock": "Tutorial/Cut", "tutorialMoveHand": "WalkHint"}}]},
     {"name": "Cut", "components": [{"type": "ProbeBlock"}]}]},
  {"name": "WalkHint", "active": false},
  )" + tutorial_test::OverlayJson() +
         "," + tutorial_test::AlertJson() + "]}";
}

class TutorialMoveBlock2Test : public game_test::GameTest {
 protected:
  // Leftover input and trigger names are cleared and the input system is added before the scene
  // loads, so that its first step already runs under the test's own conditions.
  TutorialMoveBlock2Test() {
    content.write("Scenes/Move.json", Scene());
    ProbeBlock::Triggered().clear();
    engine::InputEvents::clear();
    world().addSystem(std::make_shared<engine::InputSystem>());
    LoadScene("Move");
    tw.step();
  }
  // The event queue outlives the world, so a press left over from a failed assertion must not
  // reach the next test.
  ~TutorialMoveBlock2Test() override { engine::InputEvents::clear(); }
  bool Shown(const std::string& path) { return world().find(path) != nullptr; }
  std::vector<std::string> Events() { return game_test::AnalyticsEvents(); }
  // The static popup pointer is dereferenced unchecked, so this may be called only once the alert
  // in the scene has started.
  pondaro::PopupClass& Alert() { return *pondaro::AlertPopup::popup; }
  // Gives null until a hand has been set, which is why the test asserts on it before reading a
  // position.
  pondaro::HandMaskUI* Hand() {
    return pondaro::TutorialManager::main->GetTutorialCanvas()->CurrentHand();
  }
  engine::Vec3 Farmer() { return pondaro::GameManager::farmer->transform().position(); }
};

TEST_F(TutorialMoveBlock2Test, WelcomesThePlayerAndEndsOnceTheFarmerWalkedUp) {
  EXPECT_TRUE(Shown("Overlay/FullBlocker"));
  EXPECT_TRUE(Shown("Overlay/Blocker"));
  // Long enough for the lesson to move the farmer from (3, 2) to the gate and open the note, but
  // too short for the note to accept a press.
  tw.run(0.15f);
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  EXPECT_EQ(Farmer(), engine::Vec3(0, -13.5f, 0)) << "at the farm's gate";
  ASSERT_TRUE(Alert().IsOpen());
  EXPECT_EQ(world().find("Alert/Title")->getComponent<engine::Text>()->text(), "Welcome, Farmer!");
  EXPECT_EQ(world().find("Alert/Text")->getComponent<engine::Text>()->text(),
            "I am the previous owner of this farm. I hope you have a green thumb, because this "
            "farm needs a lot to flourish again. Good luck!");

  // A press before the note is ready does nothing.
  engine::InputEvents::pointerDown({100, 100});
  // Press and release get a step of their own, so the input system sees them in different frames.
  tw.step();
  engine::InputEvents::pointerUp({100, 100});
  tw.step();
  EXPECT_TRUE(Alert().IsOpen());
  tw.run(1.0f);
  ASSERT_NE(Hand(), nullptr);
  EXPECT_EQ(Hand()->name(), "Select");
  // The expected place comes from the same view conversion the overlay offers, so the check does
  // not depend on the size of the screen.
  EXPECT_EQ(Hand()->transform().position(), pondaro::TutorialCanvas::ViewToOverlay({0.55f, 0.3f}));

  engine::InputEvents::pointerDown({100, 100});
  tw.step();
  // The press alone accepts the note; these checks come before the release is sent.
  EXPECT_EQ(Events(), std::vector<std::string>{"OkWelcome"});
  EXPECT_FALSE(Alert().IsOpen());
  EXPECT_FALSE(Hand()->gameObject().activeSelf());
  // The walking hint, the play state and the hidden blocker are checked one frame after the note
  // closes.
  tw.step();
  engine::InputEvents::pointerUp({100, 100});
  EXPECT_TRUE(Shown("WalkHint"));
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  EXPECT_FALSE(Shown("Overlay/Blocker"));
  EXPECT_TRUE(Shown("Overlay/FullBlocker")) << "no block hides it";

  // The farmer starts at y = -13.5. At -12.5 he has walked 1 unit and the lesson goes on; at -11.9
  // he has walked 1.6 and it ends, so the limit lies between the two.
  pondaro::GameManager::farmer->transform().setPosition({0, -12.5f, 0});
  tw.step(3);
  EXPECT_TRUE(ProbeBlock::Triggered().empty()) << "not far enough";
  pondaro::GameManager::farmer->transform().setPosition({0, -11.9f, 0});
  tw.step();
  EXPECT_EQ(Events(), (std::vector<std::string>{"OkWelcome", "FirstMove"}));
  EXPECT_EQ(ProbeBlock::Triggered(), std::vector<std::string>{"Cut"});
  EXPECT_EQ(engine::prefs().getInt("TutorialStep_Move", 0), 1);
  EXPECT_FALSE(Shown("WalkHint"));
}

}  // namespace
