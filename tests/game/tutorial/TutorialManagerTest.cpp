/*
 * Loads small JSON scenes and checks which lesson the tutorial manager starts, what progress it
 * stores and how the overlay's hands behave. Results are read after a step from three places: the
 * names ProbeBlock collects when triggered, integer keys in the preferences, and the log. The
 * trigger list belongs to the class and not to a scene, so it has to be emptied before a run whose
 * names are to be compared. Stored preferences survive a scene restart, which is how the tests
 * imitate a second launch with earlier progress.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeBlock.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/support/GameContent.h"
#include "game/tutorial/HandMaskUI.h"
#include "game/tutorial/TutorialBlock.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using tutorial_test::ProbeBlock;

using pondaro::TutorialManager;

// Three lessons below the manager, a switched-off fourth, and the overlay.
constexpr std::string_view kScene = R"({"kind": "Scene", "objects": [
  {"name": "Tutorial", "components": [{"type": "TutorialManager",
      "fields": {"tutorialCanvas": "Overlay"}}],
   "children": [
     {"name": "Move", "components": [{"type": "ProbeBlock"}]},
     {"name": "Group", "children": [
       {"name": "Cut", "components": [{"type": "ProbeBlock"}]},
       {"name": "Off", "active": false, "components": [{"type": "ProbeBlock"}]}]},
     {"name": "Store", "components": [{"type": "ProbeBlock"}]}]},
  {"name": "Overlay", "components": [{"type": "TutorialCanvas"}]}]})";

// Fixture for the manager and overlay tests; it writes the three-lesson scene but leaves loading
// to the test, so that preferences can be prepared first.
class TutorialManagerTest : public game_test::GameTest {
 protected:
  TutorialManagerTest() {
    content.write("Scenes/Tutorial.json", kScene);
    ProbeBlock::Triggered().clear();
  }
  // Empties the trigger list before loading, because the first lesson is triggered while the scene
  // starts up; clearing afterwards would lose its name.
  void Start() {
    ProbeBlock::Triggered().clear();
    LoadScene("Tutorial");
    tw.step();
  }
  // Plays a later launch: the scene is built anew while the preferences stay, so the list
  // afterwards holds just what this run triggered. Pointers to blocks taken before the call must
  // be fetched again through Block.
  void Again() {
    ProbeBlock::Triggered().clear();
    Restart("Tutorial");
    tw.step();
  }
  TutorialManager& Manager() { return *TutorialManager::main; }
  // The index counts listed blocks, not children: 0 is Move, 1 is Cut, 2 is Store, as the
  // switched-off block takes no place. An index past the end throws.
  pondaro::TutorialBlock* Block(int i) { return Manager().TutorialBlocks().at(i).get(); }
  // Relies on find returning null for an object that is switched off, so null is read as hidden.
  bool OverlayShown() { return world().find("Overlay") != nullptr; }
  using Names = std::vector<std::string>;
};

// Cut sits one level deeper, under Group, so the expected order also shows that the manager
// searches the whole subtree and keeps hierarchy order: Move, then Cut, then Store.
TEST_F(TutorialManagerTest, ListsTheActiveBlocksInHierarchyOrderAndStartsTheFirst) {
  Start();
  Names listed;
  for (const auto& block : Manager().TutorialBlocks()) listed.push_back(block->name());
  EXPECT_EQ(listed, (Names{"Move", "Cut", "Store"})) << "the switched-off block is not listed";
  EXPECT_EQ(ProbeBlock::Triggered(), Names{"Move"});
  EXPECT_TRUE(tw.log().contains("lastBlock Move"));
  EXPECT_TRUE(tw.log().contains("Trigger step: Move (ProbeBlock)"));
  EXPECT_FALSE(Manager().TutorialFinished());
  EXPECT_TRUE(OverlayShown());
}

TEST_F(TutorialManagerTest, ARestartResumesAtTheFirstBlockNotRecordedAsDone) {
  Start();
  Manager().Finish(Block(0));
  // The default of -1 cannot be mistaken for a stored value of 1, so this passes only if the key
  // was really written.
  EXPECT_EQ(engine::prefs().getInt("TutorialStep_Move", -1), 1);
  EXPECT_FALSE(engine::prefs().hasKey("TutorialStep_Cut"));
  EXPECT_FALSE(engine::prefs().hasKey("TutorialFinished")) << "only its own key";
  EXPECT_FALSE(Manager().TutorialFinished());
  EXPECT_EQ(ProbeBlock::Triggered(), Names{"Move"}) << "finishing starts nothing";

  // Move is now recorded and Cut is not, so the search from the front of the list stops at Cut.
  Again();
  EXPECT_EQ(ProbeBlock::Triggered(), Names{"Cut"});
  EXPECT_TRUE(tw.log().contains("Block Move is finished"));
  // A block recorded out of order: resumption follows the list, not the chain.
  Manager().Finish(Block(2));
  // Cut was triggered but has no record at this point; finishing Store, the last entry, is enough
  // to set the overall flag and its key.
  EXPECT_TRUE(Manager().TutorialFinished()) << "the last listed block finishes the tutorial";
  EXPECT_EQ(engine::prefs().getInt("TutorialFinished", 0), 1);
}

// Each row stores some keys, restarts the scene and compares what was triggered, the finished flag
// and the overlay.
TEST_F(TutorialManagerTest, StartUpFollowsTheStoredProgress) {
  // One row of stored progress and its outcome; doneKeys holds block names without the
  // "TutorialStep_" prefix, which the loop adds.
  struct Case {
    const char* what;
    std::vector<std::string> doneKeys;
    bool finishedKey;
    Names triggered;
    bool finished;
  };
  // With only Store done, the search from the front meets Move first, so Move is triggered and the
  // tutorial is unfinished. In the last row Move alone is recorded, yet the overall key makes the
  // manager start nothing, though Cut has no key.
  const Case cases[] = {
      {"fresh install", {}, false, {"Move"}, false},
      {"second block interrupted", {"Move"}, false, {"Cut"}, false},
      {"only the last done", {"Store"}, false, {"Move"}, false},
      {"every block done, no overall key", {"Move", "Cut", "Store"}, false, {}, true},
      {"overall key wins over a missing block key", {"Move"}, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows share one preference store, so keys left by the row before would change the outcome of
    // this one.
    engine::prefs().deleteAll();
    for (const std::string& key : c.doneKeys) engine::prefs().setInt("TutorialStep_" + key, 1);
    if (c.finishedKey) engine::prefs().setInt("TutorialFinished", 1);
    Again();
    EXPECT_EQ(ProbeBlock::Triggered(), c.triggered);
    EXPECT_EQ(Manager().TutorialFinished(), c.finished);
    EXPECT_EQ(OverlayShown(), !c.finished) << "a finished tutorial hides its overlay";
  }
}

// The scene has neither blocks nor an overlay field, so start-up also has to cope with a manager
// that was given no canvas.
TEST_F(TutorialManagerTest, NoBlocksCountsAsFinishedAtOnce) {
  content.write("Scenes/Empty.json", R"({"kind": "Scene", "objects": [
      {"name": "Tutorial", "components": [{"type": "TutorialManager"}]}]})");
  LoadScene("Empty");
  tw.step();
  EXPECT_TRUE(Manager().TutorialFinished());
  EXPECT_TRUE(tw.log().contains("Tutorial finished 0"));
}

// The overlay with both hands sharing one highlight frame, and a full background.
constexpr std::string_view kHands = R"({"kind": "Scene", "objects": [
  {"name": "Overlay", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
      {"type": "TutorialCanvas", "fields": {"hands": ["Overlay/Select", "Overlay/Down"]}}],
   "children": [
     {"name": "Frame", "components": [{"type": "RectTransform"}]},
     {"name": "Full", "components": [{"type": "RectTransform"}]},
     {"name": "Select", "active": false, "components": [{"type": "RectTransform"},
        {"type": "HandMaskUI", "fields": {"blackBackground": "Overlay/Frame",
            "fullBackground": "Overlay/Full"}}],
      "children": [{"name": "Tip", "transform": {"position": [7, 9, 0]}}]},
     {"name": "Down", "active": false, "components": [{"type": "RectTransform"},
        {"type": "HandMaskUI", "fields": {"blackBackground": "Overlay/Frame",
            "fullBackground": "Overlay/Full"}}]}]}]})";

// Both hands start switched off and refer to the same frame, so the frame's place and size must
// follow whichever hand was set last.
TEST_F(TutorialManagerTest, ShowingAHandHidesTheOtherAndFramesThePointWith100By100) {
  using Hand = pondaro::TutorialCanvas::HandType;
  content.write("Scenes/Hands.json", kHands);
  // The UI system has to be in the world before the scene loads, since the test depends on canvas
  // scaling and layout.
  world().addSystem(std::make_shared<engine::UiSystem>());
  LoadScene("Hands");
  tw.step();
  auto& overlay = *world().find("Overlay")->getComponent<pondaro::TutorialCanvas>();
  engine::GameObject* frame = world().find("Overlay/Frame");
  engine::GameObject* full = world().find("Overlay/Full");
  // Reads the component afresh on each call, so the same lambda shows the size after every later
  // change.
  const auto frameSize = [&] { return frame->getComponent<engine::RectTransform>()->size(); };

  overlay.SetHand(Hand::Select, {100, 200, 0});
  pondaro::HandMaskUI* select = overlay.CurrentHand();
  ASSERT_NE(select, nullptr);
  const float scale = world().find("Overlay")->getComponent<engine::Canvas>()->scaleFactor();
  // The child's place is given in unscaled units, so it is multiplied by the canvas scale: at a
  // scale of 2, (7, 9, 0) would become (14, 18, 0).
  EXPECT_EQ(select->orignalPosition, engine::Vec3(7, 9, 0) * scale)
      << "its first child's place when it was created";
  overlay.SetHand(Hand::Down, {300, 400, 0});
  tw.step();  // the layout keeps the places given to elements shown for the first time
  // The earlier pointer is still usable here because the replaced hand is switched off, not
  // destroyed.
  EXPECT_FALSE(select->gameObject().activeSelf());
  pondaro::HandMaskUI* down = overlay.CurrentHand();
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->gameObject().name(), "Down");
  EXPECT_TRUE(down->gameObject().activeSelf());
  EXPECT_EQ(down->transform().position(), engine::Vec3(300, 400, 0));
  EXPECT_EQ(frame->transform().position(), engine::Vec3(300, 400, 0)) << "the frame follows";
  EXPECT_EQ(frameSize(), engine::Vec2(100, 100));
  EXPECT_TRUE(frame->activeSelf());
  EXPECT_FALSE(full->activeSelf()) << "shown exactly while the frame is hidden";

  // Changes the shared frame without choosing a hand again; the size goes from the initial 100 by
  // 100 to 400 by 200.
  overlay.ResizeHand(400, 200);
  EXPECT_EQ(frameSize(), engine::Vec2(400, 200));
  // Hiding the hand also shrinks the frame to nothing and swaps the backgrounds: the frame goes
  // off and the full one comes on.
  overlay.DisableHand();
  EXPECT_FALSE(down->gameObject().activeSelf());
  EXPECT_EQ(frameSize(), engine::Vec2(0, 0));
  EXPECT_FALSE(frame->activeSelf());
  EXPECT_TRUE(full->activeSelf());
}

}  // namespace
