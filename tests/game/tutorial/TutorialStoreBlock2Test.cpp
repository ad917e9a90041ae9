/*
 * Plays one tutorial lesson from start to finish: the hand points down until the seed button is
 * pressed, then at the pets tab, then at the first duck, whose purchase ends the tutorial with an
 * alert. The constructor builds the scene from the StoreCase and gives the coins; the test then
 * drives clicks, opacity and time and reads back the hand, the events and the saved flag. Each
 * step relies on the one before it, so their order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TutorialScene.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/ItemObj.h"
#include "game/farm/SpawnEgg.h"
#include "game/persistence/UserManager.h"
#include "game/screens/AlertPopup.h"
#include "game/screens/PopupClass.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"
#include "game/tutorial/HandMaskUI.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using tutorial_test::AlertJson;
using tutorial_test::ManagersJson;
using tutorial_test::OverlayJson;
using State = pondaro::GameManager::gamestate;

// coinsAfter is the balance once the lesson is under way: 50 or 0 coins are raised to 120, while
// 300 stay 300.
struct StoreCase {
  std::string name;
  int coins;
  int coinsAfter;
  int tiles;  // ducks in the pets list
  bool egg;   // a bought egg is in the farm
};

// The duck lesson alone (so the last of the list), the overlay, the alert, the seed selector, the
// store with its pets tab and `tiles` offers, and an egg five minutes from hatching.
std::string Scene(const StoreCase& c) {
  const std::string list = tutorial_test::StoreTilesJson(c.tiles);
  const std::string egg =
      c.egg ? R"(,{"name": "Egg", "components": [{"type": "SpawnEgg", "fields": {"time": 5}}]})"
            : "";
  return R"({"kind": "Scene", "objects": [
  )" + ManagersJson() +
         R"(,
  )" +
         tutorial_test::TutorialJson(
             R"({"name": "Duck", "components": [{"type": "TutorialStoreBlock2"}]})") +
         "," + OverlayJson() + "," + AlertJson() + "," + tutorial_test::SeedSelectorJson() + R"(,
  {"name": "SeedStore", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}},
      {"type": "StoreDisplay", "fields": {"displayContainer": "SeedStore/List",
          "petsStore": "SeedStore/PetsTab", "scrollRect": "SeedStore/List"}}],
   "children": [
     {"name": "PetsTab", "transform": {"position": [300, 700, 0]}, "components": [
        {"type": "RectTransform"}, {"type": "StoreControl"}, {"type": "Button"}]},
     {"name": "List", "components": [{"type": "RectTransform"},
        {"type": "ScrollRect", "fields": {"vertical": false}}], "children": [)" +
         list + "]}]}" + egg + "]}";
}

class TutorialStoreBlock2Test : public game_test::GameTest,
                                public ::testing::WithParamInterface<StoreCase> {
 protected:
  // The files are written before anything loads them. The coins are set after the load, through
  // UserManager::main, but before the first step, so they are in place when the lesson runs. Input
  // events are static and are cleared here and in the destructor, so none pass between tests.
  TutorialStoreBlock2Test() {
    content.write("Items/Coins.json", R"({"kind": "ItemObj", "fields": {"id": 8}})");
    content.write("Scenes/Duck.json", Scene(GetParam()));
    engine::InputEvents::clear();
    world().addSystem(std::make_shared<engine::InputSystem>());
    LoadScene("Duck");
    pondaro::UserManager::main->UpdateItem(pondaro::ItemObj::loadAsset("Items/Coins").get(),
                                           GetParam().coins);
    tw.step();
  }
  ~TutorialStoreBlock2Test() override { engine::InputEvents::clear(); }
  std::string Hand() { return tutorial_test::ShownHand(world()); }
  void Click(const std::string& path) {
    world().find(path)->getComponent<engine::Button>()->click();
    tw.step();
  }
  void Opacity(float alpha) {
    world().find("SeedStore")->getComponent<engine::CanvasGroup>()->alpha = alpha;
    tw.step(2);
  }
  std::string Label(const std::string& path) {
    return world().find(path)->getComponent<engine::Text>()->text();
  }
};

TEST_P(TutorialStoreBlock2Test, LeadsToThePetsTabAndTheFirstDuck) {
  const StoreCase& c = GetParam();
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  tw.run(0.55f);
  EXPECT_EQ(pondaro::UserManager::main->GetItem(8)->Amount(), c.coinsAfter);
  EXPECT_EQ(Hand(), "Down 600,80 200x200");
  world().find("Seed")->getComponent<engine::PointerTrigger>()->pointerDownEntries.raise();
  // The store's fade is set by hand, half first and then full, and the hand is expected at the tab
  // only after that.
  Opacity(0.5f);
  Opacity(1);
  EXPECT_EQ(Hand(), "Select 300,700 150x150") << "at the pets tab";
  Click("SeedStore/PetsTab");
  tw.run(0.15f);
  Click("SeedStore/PetsTab");
  EXPECT_EQ(game_test::AnalyticsEvents(), (std::vector<std::string>{"TapSeedsBtn", "ChangeStore"}))
      << "the tab is listened to once";
  // With an empty list the hand stays at the tab and the lesson stays open; the rest of the test
  // needs Tile0, so it ends here.
  if (c.tiles == 0) {
    EXPECT_EQ(Hand(), "Select 300,700 150x150") << "no duck to point at";
    EXPECT_FALSE(pondaro::TutorialManager::main->TutorialFinished());
    return;
  }
  EXPECT_EQ(Hand(), "Select 100,500 150x150");
  Click("SeedStore/List/Tile0");
  EXPECT_EQ(game_test::AnalyticsEvents(),
            (std::vector<std::string>{"TapSeedsBtn", "ChangeStore", "PurchasedDuck"}));
  EXPECT_EQ(engine::prefs().getInt("TutorialFinished", 0), 1) << "the last block of the list";
  // The scene starts the list with vertical scrolling off, so finding it on shows that the lesson
  // has switched it.
  EXPECT_TRUE(world().find("SeedStore/List")->getComponent<engine::ScrollRect>()->vertical);
  ASSERT_TRUE(pondaro::AlertPopup::popup->IsOpen());
  EXPECT_EQ(Label("Alert/Title"), "You are a true farmer!");
  EXPECT_EQ(Label("Alert/Text"),
            "Remember you can interact by taping and plowing more spaces for your crop. Good "
            "Luck!");
  if (c.egg) {
    // The count has to start first: the seconds of 05:00 are 0.
    tw.advanceClock(engine::TimeSpan::fromSeconds(10));
  }
  tw.run(1.1f);
  if (c.egg) {
    // The egg starts at 5 minutes, or 300 seconds. The 10 seconds of clock and 1.1 of running
    // would by themselves leave about 289, so a value above 50 and up to 60 shows that the
    // purchase shortened the wait.
    const double left =
        world().find("Egg")->getComponent<pondaro::SpawnEgg>()->checkSpan.totalSeconds();
    EXPECT_LE(left, 60) << "hatches a minute after the purchase";
    EXPECT_GT(left, 50);
  }
  // Press and release get a step each, so that they are handled as two separate moments. The tap
  // closes the alert, after which the tutorial canvas is off too.
  engine::InputEvents::pointerDown({100, 100});
  tw.step();
  engine::InputEvents::pointerUp({100, 100});
  tw.step();
  EXPECT_FALSE(pondaro::AlertPopup::popup->IsOpen());
  EXPECT_TRUE(tw.log().contains("Disable infonote"));
  EXPECT_FALSE(pondaro::TutorialManager::main->GetTutorialCanvas()->gameObject().activeSelf());
}

// The case name becomes part of the test name, so it has to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, TutorialStoreBlock2Test,
                         ::testing::Values(StoreCase{"FewCoinsAreRaised", 50, 120, 2, true},
                                           StoreCase{"SavedCoinsAreKept", 300, 300, 2, true},
                                           StoreCase{"NoEggInTheFarm", 0, 120, 1, false},
                                           StoreCase{"EmptyPetsList", 50, 120, 0, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
