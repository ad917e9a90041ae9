/*
 * Checks when the rating prompt appears across simulated starts, and what the player's answer
 * stores. StartShows() restarts the game on the kept preferences, lets it run briefly and reports
 * whether the popup is open; Accept() and Dismiss() answer it. SessionCount, RateUsCheck and
 * LaterDate carry the state from start to start. Opened links go to a recording function, whose
 * success the test sets through openerWorks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "game/screens/PopupClass.h"
#include "game/services/BrivantaMX.h"
#include "game/services/RateUs.h"
#include "game/support/GameContent.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using engine::TimeSpan;
using pondaro::RateUs;

constexpr std::string_view kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "TutorialManager"}]},
  {"name": "Startup", "components": [{"type": "BrivantaMX"}]},
  {"name": "RateUsPopup", "components": [{"type": "PopupClass",
      "fields": {"acceptButton": "RateUsPopup/Accept", "menuCheck": true}}],
   "children": [{"name": "Accept", "components": [{"type": "Button"}]}]},
  {"name": "Rating", "components": [{"type": "RateUs", "fields": {"rateUsPopup": "RateUsPopup",
      "storePage": "https://store.invalid/details", "packageId": "com.example.farm"}}]}]})";

class RateUsTest : public game_test::GameTest {
 protected:
  RateUsTest() {
    content.write("Scenes/Farm.json", kScene);
    engine::Application::setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return openerWorks;
    });
  }
  // The opener captures this fixture, so it must not stay installed after the fixture is gone.
  ~RateUsTest() override { engine::Application::setUrlOpener(nullptr); }

  // One start of the game; true when the prompt showed.
  bool StartShows() {
    Restart("Farm");
    tw.run(0.6f);
    pondaro::PopupClass* popup = pondaro::PopupClass::pops["RateUsPopup"].get();
    return popup != nullptr && popup->IsOpen();
  }
  void Accept() {
    pondaro::PopupClass::pops["RateUsPopup"]->acceptButton->click();
    tw.step();
  }
  void Dismiss() {
    pondaro::PopupClass::pops["RateUsPopup"]->OffMenu();
    tw.step();
  }
  // 0 stands for a missing key, -1 for asked but not rated, and 1 for rated.
  int Check() { return engine::prefs().getInt("RateUsCheck", 0); }
  std::string LaterDate() { return engine::prefs().getString("LaterDate", ""); }
  std::string Today() { return RateUs::ShortDate(engine::DateTime::today()); }

  std::vector<std::string> opened;
  bool openerWorks = true;
};

TEST_F(RateUsTest, AsksFromTheSecondStartAtMostEveryFiveDaysUntilThePlayerRated) {
  EXPECT_FALSE(StartShows()) << "the first start is too early";
  EXPECT_EQ(engine::prefs().getInt("SessionCount", 0), 1);
  ASSERT_TRUE(StartShows());
  EXPECT_EQ(Check(), -1) << "asked";
  EXPECT_EQ(LaterDate(), Today());
  Dismiss();
  EXPECT_EQ(Check(), -1);

  struct Jump {
    int days;
    bool shows;
  };
  // The jumps add up. Counted from the day of the prompt they lead to day 1, day 4, day -6 and day
  // 5, so a clock set back does not bring the prompt early, and the fifth day does bring it.
  for (const Jump& j : {Jump{1, false}, Jump{3, false}, Jump{-10, false}, Jump{11, true}}) {
    tw.advanceClock(TimeSpan::fromDays(j.days));
    EXPECT_EQ(StartShows(), j.shows) << "after a jump of " << j.days << " days";
  }
  // The store page could not be opened: the prompt comes back later.
  openerWorks = false;
  Accept();
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.invalid/details?id=com.example.farm"});
  EXPECT_EQ(Check(), -1);
  // A failed opening counts as asked today, not as rated, so the prompt is due again five days
  // later.
  EXPECT_EQ(LaterDate(), Today());
  EXPECT_FALSE(pondaro::PopupClass::pops["RateUsPopup"]->IsOpen());

  tw.advanceClock(TimeSpan::fromDays(5));
  ASSERT_TRUE(StartShows());
  openerWorks = true;
  Accept();
  EXPECT_EQ(Check(), 1) << "rated";
  tw.advanceClock(TimeSpan::fromDays(30));
  EXPECT_FALSE(StartShows()) << "never again";
}

TEST_F(RateUsTest, TheStoredDateIsReadInEitherFormAndAnUnreadableOneIsDue) {
  struct Case {
    std::string stored;
    bool shows;
  };
  const engine::DateTime today = engine::DateTime::today();
  // The first ten characters of toString() hold the date without the time, the second form a
  // stored date may have.
  const std::string isoToday = today.toString().substr(0, 10);
  const Case cases[] = {
      {RateUs::ShortDate(today), false},
      {isoToday, false},
      {RateUs::ShortDate(today - TimeSpan::fromDays(5)), true},
      {(today - TimeSpan::fromDays(6)).toString().substr(0, 10), true},
      {"24.12.2026", true},
      {"soon", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Set again for every case, since a start raises the count and a shown prompt changes the
    // date. A count of 5 is well past the first start, so the date decides.
    engine::prefs().setInt("SessionCount", 5);
    engine::prefs().setInt("RateUsCheck", -1);
    engine::prefs().setString("LaterDate", c.stored);
    EXPECT_EQ(StartShows(), c.shows);
  }
}

TEST_F(RateUsTest, NothingIsOfferedWhileTheTutorialRuns) {
  engine::prefs().setInt("SessionCount", 5);
  Restart("Farm");
  // Switched after the restart and before time runs on, so the tutorial counts as running when the
  // prompt would open.
  pondaro::TutorialManager::main->tutorialFinished = false;
  tw.run(0.6f);
  EXPECT_FALSE(pondaro::PopupClass::pops["RateUsPopup"]->IsOpen());
  // The missing key shows that the tutorial has not used up an ask.
  EXPECT_FALSE(engine::prefs().hasKey("RateUsCheck"));
}

TEST_F(RateUsTest, EveryStartAndEveryReloadCountsASession) {
  StartShows();
  StartShows();
  EXPECT_EQ(engine::prefs().getInt("SessionCount", 0), 2);
  world().reloadScene();
  tw.step(2);
  EXPECT_EQ(engine::prefs().getInt("SessionCount", 0), 3) << "a reload counts too";
  // The reload must leave one BrivantaMX, not a second beside the first.
  EXPECT_EQ(world().findObjectsOfType<pondaro::BrivantaMX>().size(), 1u);
}

}  // namespace
