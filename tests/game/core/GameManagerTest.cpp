/*
 * Takes the game manager through start-up, focus changes, quitting and spawning in a small scene
 * written as JSON. Start loads the scene and steps a frame; tests then move the clock, change the
 * focus or call the manager directly. Results are read from the stored preferences, the scheduled
 * reminders, the log and the event list of HubProbe. That list is static and still holds the
 * start-up events, so tests clear it before the step they want to observe.
 */
#include <gtest/gtest.h>

#include "HubProbe.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/time/DateTime.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SpawnManager.h"
#include "game/core/ToolClass.h"
#include "game/farm/DropItemControl.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/TimeManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/PopupClass.h"
#include "game/services/NotificationManager.h"
#include "game/support/GameContent.h"
#include "game/support/NotificationsFile.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using engine::GameObject;
using engine::TimeSpan;
using game_test::HubProbe;
using pondaro::GameManager;
using State = pondaro::GameManager::gamestate;

// newMinutes is the length of the reload period: a start stores now plus 30 minutes, and the clock
// jumps in the tests below are measured against that. The probe listens for the save and reload
// events.
constexpr std::string_view kScene = R"({"kind": "Scene", "objects": [
  {"name": "Probe", "components": [{"type": "HubProbe"}]},
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "TimeManager"},
      {"type": "UserManager"}, {"type": "TutorialManager"},
      {"type": "GameManager", "fields": {"newMinutes": 30}}]},
  {"name": "FarmManager", "components": [{"type": "FarmManager",
      "fields": {"objDatas": ["Field"], "StoreField": "Field"}}]},
  {"name": "Field", "components": [{"type": "StoreObjControl"}]},
  {"name": "Popup", "components": [{"type": "PopupClass"}]}]})";

class GameManagerTest : public game_test::GameTest {
 protected:
  GameManagerTest() {
    content.write("Scenes/Farm.json", kScene);
    content.write("Prefabs/Crate.json", R"({"kind": "Template", "root": {"name": "Crate"}})");
    // The Drop tag and the DropItemControl set this template apart from the plain crate. The reuse
    // tests depend on that difference.
    content.write("Prefabs/DropItem.json", R"({"kind": "Template", "root": {"name": "DropItem",
        "tag": "Drop", "components": [{"type": "DropItemControl"}]}})");
    content.write("Items/Coins.json", R"({"kind": "ItemObj"})");
    // The list is static, so events from an earlier test would otherwise still be in it.
    HubProbe::Events().clear();
    engine::Application::setVersion("1.2.3");
  }

  // Loading alone is not enough, because the components do their start-up work in the frame that
  // follows. Tests that must change something between the two call LoadScene and tw.step
  // themselves.
  void Start() {
    LoadScene("Farm");
    tw.step();
  }
  // Focus changes arrive with the next frame; a reload finishes in the frame after.
  void Focus(bool focused) {
    tw.focus(focused);
    tw.step(2);
  }
  GameManager& Manager() { return *GameManager::main; }
  std::vector<game_test::Reminder> Reminders() { return game_test::ScheduledReminders(); }
  // Gives the cancelling tests something to cancel: an empty list afterwards proves nothing unless
  // a reminder was there before.
  void ScheduleReminders() {
    pondaro::NotificationManager::SendNotification(
        pondaro::NotificationManager::NotificationType::Retention1h, 0);
    ASSERT_EQ(Reminders().size(), 1u);
  }
};

TEST_F(GameManagerTest, SetStateRemembersTheStateBeforeTheLastChange) {
  struct Step {
    State to;
    State state;
    State prev;
  };
  const Step steps[] = {
      {State::Menu, State::Menu, State::Play},
      {State::Menu, State::Menu, State::Play},  // the same state keeps prevState
      {State::Play, State::Play, State::Menu},
      {State::Tutorial, State::Tutorial, State::Play},
      {State::Menu, State::Menu, State::Tutorial},
  };
  // The state is static, so each row begins where the row before it ended. The first row expects
  // the game to be in Play beforehand, which is why its prev is Play.
  for (const Step& s : steps) {
    GameManager::SetState(s.to);
    EXPECT_EQ(GameManager::state, s.state);
    EXPECT_EQ(GameManager::prevState, s.prev);
  }
}

TEST_F(GameManagerTest, TheRegistryHoldsEveryTemplateByNameAndSpawnsNameTheCopies) {
  Start();
  EXPECT_TRUE(Manager().CheckSpawns("Crate"));
  EXPECT_TRUE(Manager().CheckSpawns("DropItem"));
  EXPECT_FALSE(Manager().CheckSpawns("Ghost"));
  GameObject* parent = world().createObject("Parent");
  GameObject* crate =
      Manager().SpawnObj(Manager().GetSpawn("Crate"), &parent->transform(), {1, 2, 3});
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->name(), "Crate") << "exactly the template's name";
  EXPECT_EQ(crate->transform().parent(), &parent->transform());
  EXPECT_EQ(crate->transform().position(), engine::Vec3(1, 2, 3));
  // spawn keeps the last object made. The call with a null template further down returns null and
  // must not overwrite it.
  EXPECT_EQ(Manager().spawn.get(), crate);
  EXPECT_EQ(Manager().SpawnObj(nullptr, nullptr, {}), nullptr);
  EXPECT_EQ(Manager().spawn.get(), crate) << "a missing template changes nothing";
}

TEST_F(GameManagerTest, ADropTemplateIsServedFromTheIdleDropsWhileThereAreAny) {
  Start();
  const GameObject* dropTemplate = Manager().GetSpawn("DropItem");
  GameObject* first = Manager().SpawnObj(dropTemplate, nullptr, {1, 1, 0});
  // The drop is parked by hand: switched off and put in the idle list under its template's name,
  // the key by which it has to be found again.
  first->setActive(false);
  pondaro::DropItemControl::offDrops["DropItem"].push_back(
      first->getComponent<pondaro::DropItemControl>());

  GameObject* crate = Manager().SpawnObj(Manager().GetSpawn("Crate"), nullptr, {});
  EXPECT_NE(crate, first) << "only drop templates reuse";
  GameObject* parent = world().createObject("Parent");
  GameObject* again = Manager().SpawnObj(dropTemplate, &parent->transform(), {5, 6, 7});
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->name(), "DropItem");
  EXPECT_EQ(again->transform().parent(), nullptr) << "the requested parent is not applied";
  // The call asks for z 7, but the reused drop takes only x and y and ends at z 0, the depth at
  // which it was first spawned.
  EXPECT_EQ(again->transform().position(), engine::Vec3(5, 6, 0));
  EXPECT_TRUE(pondaro::DropItemControl::offDrops["DropItem"].empty());
  // The idle list is empty now, so the same call makes a new object, and this time the requested
  // parent is applied.
  GameObject* fresh = Manager().SpawnObj(dropTemplate, &parent->transform(), {5, 6, 7});
  EXPECT_NE(fresh, first);
  EXPECT_EQ(fresh->transform().parent(), &parent->transform());
}

TEST_F(GameManagerTest, TheStandAloneSpawnerNamesCopiesButNeverReusesDrops) {
  Start();
  auto* spawner = world().createObject("Spawner")->addComponent<pondaro::SpawnManager>();
  EXPECT_FALSE(spawner->CheckSpawns("DropItem")) << "nothing fills its registry";
  // The entry is added by hand and borrows the template from the game manager's registry.
  spawner->prefabs.emplace("DropItem", Manager().GetSpawn("DropItem"));
  GameObject* idle = Manager().SpawnObj(Manager().GetSpawn("DropItem"), nullptr, {});
  idle->setActive(false);
  pondaro::DropItemControl::offDrops["DropItem"].push_back(
      idle->getComponent<pondaro::DropItemControl>());
  GameObject* made = spawner->SpawnObj(spawner->GetSpawn("DropItem"), nullptr, {2, 0, 0});
  EXPECT_NE(made, idle);
  EXPECT_EQ(made->name(), "DropItem");
  EXPECT_EQ(spawner->spawn.get(), made);
  // The parked drop is still waiting, so the stand-alone spawner did not take it out of the list.
  EXPECT_EQ(pondaro::DropItemControl::offDrops["DropItem"].size(), 1u);
}

TEST_F(GameManagerTest, AFirstRunReloadsAndWritesTheBookkeeping) {
  Start();
  EXPECT_EQ(HubProbe::Events(), (std::vector<std::string>{"reload"}));
  EXPECT_TRUE(GameManager::waitPass);
  EXPECT_EQ(GameManager::state, State::Play);
  // The stamps below must match this reading to the tick, so the test clock may not move between
  // the start-up and this line.
  const int64_t now = engine::DateTime::now().ticks();
  EXPECT_EQ(Pref("version"), "1.2.3");
  // Despite its name the stamp lies ahead: it marks the end of the reload period, 30 minutes from
  // now.
  EXPECT_EQ(Pref("pastTimeStamp"), std::to_string(now + TimeSpan::fromMinutes(30).ticks()));
  EXPECT_EQ(Pref("startDate"), std::to_string(now));
  EXPECT_EQ(Pref("LastDay"), std::to_string(now));
  // The default of -1 tells a key that was never written from a stored value.
  EXPECT_EQ(engine::prefs().getInt("OffTime", -1), 30);
  EXPECT_EQ(GameManager::offtime, 30);
  EXPECT_EQ(engine::prefs().getInt("dayStreak", -1), 1);
  EXPECT_EQ(GameManager::dayStreak, 1);
}

TEST_F(GameManagerTest, AReturningPlayerWithoutAStartDateGetsExactlyTenThousandCoins) {
  for (const bool finished : {false, true}) {
    SCOPED_TRACE(finished);
    // Both passes begin with saved user data but no start date. The first pass writes a start
    // date, which would spoil the second if it stayed.
    engine::prefs().deleteAll();
    engine::prefs().setString(
        "UserData", R"({"itemsList":[{"name":"Coins","id":0,"amount":55,"isUnlock":false}],)"
                    R"("currentCosmetics":[]})");
    LoadScene("Farm");
    // Set after the load and before the step, because the manager looks at it when it starts in
    // that frame.
    pondaro::TutorialManager::main->tutorialFinished = finished;
    tw.step();
    // The amount is replaced, not added to: 55 becomes 10000, not 10055. With the tutorial
    // unfinished it stays 55.
    EXPECT_EQ(pondaro::UserManager::main->GetItem(0)->Amount(), finished ? 10000 : 55);
    EXPECT_NE(Pref("UserData").find(R"("amount":55)"), std::string::npos)
        << "stored with the next save of the user data";
  }
  // With a start date the coins stay, even when the period ran out.
  tw.advanceClock(TimeSpan::fromHours(2));
  // The last pass stored a start date while the saved data still says 55, so this load comes back
  // with 55 and no gift. Two hours are well past the 30 minute period.
  LoadScene("Farm");
  pondaro::TutorialManager::main->tutorialFinished = true;
  tw.step();
  EXPECT_EQ(pondaro::UserManager::main->GetItem(0)->Amount(), 55);
}

TEST_F(GameManagerTest, AReturnInsideThePeriodLeavesTheFarmAlone) {
  Start();
  // A rebuilt scene has another manager object, so comparing addresses shows whether a reload took
  // place.
  const GameManager* before = &Manager();
  const std::string stamp = Pref("pastTimeStamp");
  HubProbe::Events().clear();
  ScheduleReminders();
  // Of the 30 minutes, 28 min 30 s are gone, which leaves one whole minute, and that is enough for
  // the period to count as running.
  tw.advanceClock(TimeSpan::fromParts(0, 0, 28, 30));  // 1 min 30 s left
  Focus(true);
  EXPECT_EQ(&Manager(), before) << "no reload";
  EXPECT_TRUE(HubProbe::Events().empty());
  EXPECT_EQ(Pref("pastTimeStamp"), stamp);
  EXPECT_TRUE(tw.log().contains("MarketButton.Update none"));
  EXPECT_TRUE(Reminders().empty()) << "the reminders are cancelled";
}

TEST_F(GameManagerTest, AReturnAfterThePeriodSavesAndRebuildsTheScene) {
  Start();
  const GameManager* before = &Manager();
  HubProbe::Events().clear();
  // An entry without a popup is enough here: the test only looks at whether the rebuild removes
  // the key.
  pondaro::PopupClass::pops.emplace("Old", nullptr);
  // Only whole minutes count, so the period is over half a minute early. One minute more, as in
  // the test before, would have kept the scene.
  tw.advanceClock(TimeSpan::fromParts(0, 0, 29, 30));  // 30 s left: no whole minute
  Focus(true);
  EXPECT_NE(&Manager(), before) << "a fresh scene";
  // The order matters as much as the count: the save has to come before the reload.
  EXPECT_EQ(HubProbe::Events(), (std::vector<std::string>{"save", "reload"}));
  EXPECT_FALSE(pondaro::PopupClass::pops.contains("Old"));
  EXPECT_TRUE(pondaro::FarmManager::main->update);
  EXPECT_EQ(Pref("pastTimeStamp"),
            std::to_string((engine::DateTime::now() + TimeSpan::fromMinutes(30)).ticks()))
      << "a new period starts";
  // Gives a delayed second start time to show itself; the count must still be two afterwards.
  tw.run(1.5f);
  EXPECT_EQ(HubProbe::Events().size(), 2u) << "the old manager's second start lapsed";
}

TEST_F(GameManagerTest, AReturnAfterThePeriodWithAMenuOpenReloadsInPlace) {
  Start();
  const GameManager* before = &Manager();
  const std::string stamp = Pref("pastTimeStamp");
  HubProbe::Events().clear();
  // Both flags are set to false first, so finding them true later proves that the reload in place
  // set them.
  pondaro::FarmManager::main->update = false;
  GameManager::waitPass = false;
  // The open menu is what selects the reload in place instead of a rebuilt scene.
  GameManager::SetState(State::Menu);
  ScheduleReminders();
  tw.advanceClock(TimeSpan::fromMinutes(45));
  Focus(true);
  EXPECT_EQ(&Manager(), before) << "the scene with the open menu stays";
  // Unlike the rebuild in the test before, this path raises no save.
  EXPECT_EQ(HubProbe::Events(), (std::vector<std::string>{"reload"}));
  EXPECT_TRUE(GameManager::waitPass);
  EXPECT_TRUE(pondaro::FarmManager::main->update);
  EXPECT_EQ(Pref("pastTimeStamp"), stamp) << "no new period until the next start-up";
  EXPECT_TRUE(Reminders().empty()) << "the player is back";
}

TEST_F(GameManagerTest, LeavingSchedulesRemindersAndSaves) {
  // The sickle is intact while the hoe and the can are both at 0. Two broken tools are needed to
  // show that only the first in the selector's order gets a reminder.
  content.write("Tools/Sickle.json",
                R"({"kind": "ToolClass", "fields": {"strength": 4, "topStrength": 4}})");
  content.write("Tools/Hoe.json",
                R"({"kind": "ToolClass", "fields": {"strength": 0, "topStrength": 4}})");
  content.write("Tools/Can.json",
                R"({"kind": "ToolClass", "fields": {"strength": 0, "topStrength": 4}})");
  // Neither the tools' free repair nor the reload period is due, so they keep their strengths.
  pondaro::TimeManager::SetDate("Tools", 1, 0);
  pondaro::TimeManager::SetDate("pastTimeStamp", 0, 30);
  // The last closing bracket in kScene ends the objects array, so the text inserted before it adds
  // the selector as the final object.
  content.write(
      "Scenes/Tools.json",
      std::string(kScene).insert(kScene.rfind(']'),
                                 R"(, {"name": "Selector", "components": [{"type": "ToolSelector",
          "fields": {"tools": ["Tools/Sickle", "Tools/Hoe", "Tools/Can"]}}]})"));
  LoadScene("Tools");
  tw.step();
  HubProbe::Events().clear();
  tw.advanceClock(TimeSpan::fromParts(0, 0, 4, 20));  // 25 min 40 s left
  Focus(false);
  using game_test::Reminder;
  // An entry holds an id, a channel and a delay in minutes. The 25 min 40 s left in the period are
  // cut to 25; the other two delays are an hour and a day.
  EXPECT_EQ(Reminders(), (std::vector<Reminder>{{3000, "Reminder_channel_id", 25},
                                                {1000, "Android_channel_id", 60},
                                                {2000, "Android_channel_id", 1440}}))
      << "one tool reminder, for the first broken tool";
  EXPECT_EQ(HubProbe::Events(), (std::vector<std::string>{"save"}));

  // The loaded definitions are changed in place, so the selector's tools see the new strengths and
  // none of them is at 0 any more.
  pondaro::ToolClass::loadAsset("Tools/Hoe")->strength = 0.5f;
  pondaro::ToolClass::loadAsset("Tools/Can")->strength = 3;
  // Without this the tool reminder from the first departure could be mistaken for a new one.
  pondaro::NotificationManager::CancelAllNotifications();
  Focus(false);
  EXPECT_EQ(Reminders(), (std::vector<Reminder>{{1000, "Android_channel_id", 60},
                                                {2000, "Android_channel_id", 1440}}))
      << "only a strength of exactly 0 counts";
}

TEST_F(GameManagerTest, QuittingSaves) {
  Start();
  // Drops the reload of the start-up, so that only the save from quitting can remain.
  HubProbe::Events().clear();
  tw.quit();
  EXPECT_EQ(HubProbe::Events(), (std::vector<std::string>{"save"}));
}

TEST_F(GameManagerTest, TheDayStreakCountsCalendarDaysInARow) {
  struct Case {
    const char* what;
    TimeSpan lastDayAgo;  // from now, 2026-01-01 12:00
    int streak;
    int expected;
  };
  // Counted back from 12:00, 11 hours give 01:00 today, 12 hours and a tick fall just before
  // midnight, 35 hours give 01:00 yesterday and 37 hours give 23:00 two days ago. The negative
  // span points to 01:00 tomorrow. Only a last day of exactly yesterday adds one; today keeps the
  // streak, and the rest restart it at 1.
  const Case cases[] = {
      {"same day, earlier", TimeSpan::fromHours(11), 4, 4},
      {"the day before, late", TimeSpan::fromHours(12) + TimeSpan(1), 4, 5},
      {"the day before, early", TimeSpan::fromHours(35), 4, 5},
      {"two days before", TimeSpan::fromHours(37), 4, 1},
      {"a week before", TimeSpan::fromDays(7), 9, 1},
      {"tomorrow (clock set back)", -TimeSpan::fromHours(13), 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also removes the period stamp of the case before, so each case begins with just the last day
    // and the streak.
    engine::prefs().deleteAll();
    engine::prefs().setString("LastDay",
                              std::to_string((engine::DateTime::now() - c.lastDayAgo).ticks()));
    engine::prefs().setInt("dayStreak", c.streak);
    Start();
    EXPECT_EQ(engine::prefs().getInt("dayStreak"), c.expected);
    EXPECT_EQ(GameManager::dayStreak, c.expected);
    EXPECT_EQ(Pref("LastDay"), std::to_string(engine::DateTime::now().ticks()));
  }
  // A start inside the reload period counts its day too.
  engine::prefs().setInt("dayStreak", 2);
  tw.advanceClock(TimeSpan::fromHours(12) - TimeSpan::fromMinutes(10));  // 23:50
  // The period from the cases above ended at 12:30, so this start opens a new one that lasts until
  // 00:20. The day is still the same, so the streak stays at 2.
  Start();
  tw.advanceClock(TimeSpan::fromMinutes(20));  // 00:10 the next day, within the period
  Start();
  // Confirms that the start at 00:10 fell inside the period; the streak still rises from 2 to 3.
  EXPECT_FALSE(GameManager::waitPass);
  EXPECT_EQ(engine::prefs().getInt("dayStreak"), 3);
}

TEST_F(GameManagerTest, PayUpgradeWithoutABuildingDoesNothing) {
  Start();
  // No building has been chosen, so the call must return without an upgrade appearing in the log.
  Manager().PayUpgrade();
  EXPECT_FALSE(tw.log().contains("UpgradableControl.Upgrade"));
}

}  // namespace
