/*
 * Checks how level points fill a bar, raise the level, unlock items and survive in the
 * preferences. Display builds a level table on an inactive object, switches it on and lets a frame
 * pass; Points then reaches it through the event hub instead of calling it. The preferences carry
 * the level and fill from one display to the next, which some tests use on purpose and another
 * wipes between its cases.
 */
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "game/core/EventManager.h"
#include "game/screens/LevelControl.h"
#include "game/screens/PopupClass.h"

namespace {

using pondaro::LevelControl;
using screens_test::ScreensTest;

class LevelControlTest : public ScreensTest {
 protected:
  // The level is static and outlives the world, so it is put back to 0 for the next test.
  ~LevelControlTest() override { LevelControl::level = 0; }

  // Needs per level, each level listing the items given.
  LevelControl& Display(const std::vector<std::pair<int, std::vector<std::string>>>& table) {
    // Runs again when a test calls Display twice or has called Start itself, so Start has to bear
    // repeated calls.
    Start();
    // Stays inactive until the table is filled, because the display restores its level and unlocks
    // items from the table when it starts.
    engine::GameObject* go = world().createObject("LevelDisplay", nullptr, false);
    auto* display = go->addComponent<LevelControl>();
    display->fill = NewImage("HeartFill");
    display->levelText = NewLabel("LevelTxt");
    for (const auto& [need, items] : table) {
      pondaro::LevelUnlocks entry;
      entry.levelValue = need;
      for (const std::string& item : items) entry.unlockedItems.emplace_back("Items/" + item);
      display->levelUnlocks.push_back(entry);
    }
    go->setActive(true);
    tw.step();
    return *display;
  }
  pondaro::PopupClass& RewardPopup() {
    engine::GameObject* go = Popup("BFD");
    auto* popup = go->getComponent<pondaro::PopupClass>();
    title = world().createObject("TitleTxt", &go->transform())->addComponent<engine::Text>();
    icon = world().createObject("Reward_Img", &go->transform())->addComponent<engine::Image>();
    popup->texts = {title};
    popup->imgs = {icon};
    tw.step();
    return *popup;
  }
  void Points(int amount) { pondaro::EventManager::main->LevelUp(amount); }
  bool Unlocked(const std::string& item) {
    return pondaro::UserManager::main->GetItem(&Item(item))->IsUnlock();
  }

  engine::Text* title = nullptr;
  engine::Image* icon = nullptr;
};

TEST_F(LevelControlTest, PointsFillTheBarAndAFullBarRaisesTheLevelOnce) {
  struct Case {
    std::vector<int> events;
    int level;
    int fill;
  };
  // One event raises the level by one at most: {5, 5} ends at level 2, although 10 points would
  // cover three needs of 3 if the excess were carried over.
  const Case cases[] = {
      {{1, 1}, 0, 2},     // 2/3
      {{1, 1, 1}, 1, 0},  // the third raises the level and empties the bar
      {{5}, 1, 0},        // the excess is dropped
      {{5, 5}, 2, 0},
  };
  for (const Case& c : cases) {
    // The cases share one world. Without this wipe, and the destruction of the display at the end
    // of the pass, a case would start from the level saved by the one before.
    engine::prefs().deleteAll();
    LevelControl& display = Display({{3, {}}, {3, {}}, {3, {}}});
    for (int e : c.events) Points(e);
    EXPECT_EQ(display.currentLevel, c.level);
    EXPECT_EQ(display.currentFill, c.fill);
    EXPECT_EQ(LevelControl::level, c.level);
    EXPECT_EQ(display.levelText->text(), std::to_string(c.level));
    EXPECT_FLOAT_EQ(display.fill->fillAmount, c.fill / 3.0f);
    EXPECT_EQ(engine::prefs().getInt("Level"), c.level);
    world().destroy(&display.gameObject());
    tw.step();
  }
}

TEST_F(LevelControlTest, ANeedOfZeroCompletesTheLevelOnAnyEvent) {
  LevelControl& display = Display({{0, {}}, {2, {}}});
  // The bar counts as full when the fill reaches the need, and 0 points already reach a need of 0.
  Points(0);
  EXPECT_EQ(display.currentLevel, 1);
}

TEST_F(LevelControlTest, AtTheTopTheBarStaysFullAndNothingIsReadPastTheTable) {
  LevelControl& display = Display({{1, {}}, {1, {"B"}}});
  Points(1);
  Points(1);
  // Level 2 equals the table's size, so no entry is left to read a need from. The bar then shows 1
  // although currentFill is 0.
  EXPECT_EQ(display.currentLevel, 2);
  EXPECT_TRUE(display.AtTop());
  EXPECT_FLOAT_EQ(display.fill->fillAmount, 1);
  Points(4);
  EXPECT_EQ(display.currentLevel, 2);
  EXPECT_EQ(display.currentFill, 0);
  display.UnlockItems();  // no entry: nothing happens
  // Saved at the top, the next start shows the full bar too.
  pondaro::EventManager::main->SaveData();
  LevelControl& again = Display({{1, {}}, {1, {"B"}}});
  EXPECT_EQ(again.currentLevel, 2);
  EXPECT_FLOAT_EQ(again.fill->fillAmount, 1);
}

TEST_F(LevelControlTest, ANewLevelUnlocksItsItemsAndAnnouncesThem) {
  Start();
  RewardPopup();
  LevelControl& display = Display({{1, {"A"}}, {1, {"B", "C"}}, {1, {"CanItem"}}, {5, {}}});
  EXPECT_TRUE(Unlocked("A"));
  EXPECT_FALSE(Unlocked("B"));
  // Reaching level 1 unlocks the entry at index 1, so B and C open together, while the popup shows
  // the icon of the first, B.
  Points(1);
  EXPECT_TRUE(Unlocked("B"));
  EXPECT_TRUE(Unlocked("C"));
  EXPECT_EQ(title->text(), "New Veggies!");
  EXPECT_EQ(icon->sprite.path(), "Icons/B");
  // The default of -1 tells a saved 0 apart from a key that was never written.
  EXPECT_EQ(engine::prefs().getInt("LevelFill", -1), 0);
  Points(1);
  EXPECT_EQ(title->text(), "New Reward!");
  EXPECT_EQ(icon->sprite.path(), "Icons/Can");
  title->setText("unchanged");
  Points(1);  // level 3 lists nothing: no popup
  EXPECT_EQ(display.currentLevel, 3);
  EXPECT_EQ(title->text(), "unchanged");
}

TEST_F(LevelControlTest, EveryStartUnlocksTheItemsOfAllLevelsReached) {
  Start();
  // Written before the display exists, since it reads them on start. Level 2 covers entries 0 to
  // 2, hence A, B and C but not CanItem, and a fill of 1 against a need of 3 shows a third.
  engine::prefs().setInt("Level", 2);
  engine::prefs().setInt("LevelFill", 1);
  LevelControl& display = Display({{1, {"A"}}, {1, {"B"}}, {3, {"C"}}, {1, {"CanItem"}}});
  EXPECT_EQ(display.currentLevel, 2);
  EXPECT_EQ(display.currentFill, 1);
  EXPECT_EQ(LevelControl::level, 2);
  for (const char* item : {"A", "B", "C"}) EXPECT_TRUE(Unlocked(item)) << item;
  EXPECT_FALSE(Unlocked("CanItem"));
  EXPECT_FLOAT_EQ(display.fill->fillAmount, 1.0f / 3);
}

}  // namespace
