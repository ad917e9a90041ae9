/*
 * Checks when local reminders are scheduled, cancelled and delivered as the game loses focus,
 * regains it or restarts. The fixture installs a notification service that stores its schedule in
 * a file and hands due notifications to a callback, which notes their ids in shown. Tests change
 * focus, move the clock with advanceClock() and then compare the stored schedule and the delivered
 * ids.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/services/NotificationService.h"
#include "engine/services/StoredNotifications.h"
#include "engine/storage/FileStore.h"
#include "engine/time/TimeSpan.h"
#include "game/services/NotificationManager.h"
#include "game/support/GameContent.h"
#include "game/support/NotificationsFile.h"

namespace {

using engine::TimeSpan;
using game_test::Reminder;
using pondaro::NotificationManager;
using Type = pondaro::NotificationManager::NotificationType;

constexpr std::string_view kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "TimeManager"},
      {"type": "UserManager"}, {"type": "GameManager", "fields": {"newMinutes": 30}},
      {"type": "NotificationManager", "fields": {
        "reminder1H": {"Title": "Hour", "Body": "b1", "smallIcon": "s1", "largeIcon": "l1"},
        "reminder1D": {"Title": "Day", "Body": "b2", "smallIcon": "s2", "largeIcon": "l2"},
        "repairedTools": {"Title": "Tools", "Body": "b3", "smallIcon": "s3", "largeIcon": ""}}}]}]})";

class NotificationManagerTest : public game_test::GameTest {
 protected:
  NotificationManagerTest() {
    // Desktop notifications are recorded instead of shown.
    engine::NotificationService::setCurrent(
        std::make_shared<engine::StoredNotifications>([this](const engine::LocalNotification& n) {
          shown.push_back(n.id);
          return true;
        }));
    content.write("Scenes/Farm.json", kScene);
    LoadScene("Farm");
    tw.step();
  }
  // The service's callback writes into this fixture, so it is taken out of use before shown is
  // destroyed.
  ~NotificationManagerTest() override { engine::NotificationService::setCurrent(nullptr); }
  void Focus(bool focused) {
    tw.focus(focused);
    tw.step(2);
  }
  std::vector<int> shown;
};

// All cases run in one world. Each gives the full schedule expected afterwards, as id, channel and
// minutes left, and the ids delivered on the way.
TEST_F(NotificationManagerTest, FocusChangesClockJumpsAndToolRemindersLeaveTheirFile) {
  using Steps = std::function<void()>;
  struct Case {
    const char* what;
    Steps steps;
    std::vector<Reminder> scheduled;
    std::vector<int> shown;
  };
  const auto leave = [this] { Focus(false); };
  const Case cases[] = {
      {"leaving schedules the hour and the day",
       leave,
       {{1000, "Android_channel_id", 60}, {2000, "Android_channel_id", 1440}},
       {}},
      {"leaving twice within an hour keeps one per id, timed from the second",
       [&] {
         leave();
         // If the first schedule stayed, the hour would have 60 - 20 = 40 minutes left; the
         // expected 60 shows that leaving again sets it anew.
         tw.advanceClock(TimeSpan::fromMinutes(20));
         Focus(true);
         Focus(false);
       },
       {{1000, "Android_channel_id", 60}, {2000, "Android_channel_id", 1440}},
       {}},
      {"coming back cancels all",
       [&] {
         leave();
         tw.advanceClock(TimeSpan::fromMinutes(10));
         Focus(true);
       },
       {},
       {}},
      {"a clock jump past the hour delivers it on return, the rest is cancelled",
       [&] {
         leave();
         // One minute past the hour reminder but far short of the day's 1440, so the return
         // delivers 1000 and drops 2000.
         tw.advanceClock(TimeSpan::fromMinutes(61));
         Focus(true);
       },
       {},
       {1000}},
      {"a broken tool's reminder goes on the reminder channel",
       [] { NotificationManager::SendNotification(Type::RepairedTool, 25); },
       {{3000, "Reminder_channel_id", 25}},
       {}},
      {"a repair that is due already is not scheduled",
       [] {
         // A repair time must be above 0 minutes to be scheduled, as the 25 of the case before is;
         // both a negative time and 0 itself are tried.
         NotificationManager::SendNotification(Type::RepairedTool, -3);
         NotificationManager::SendNotification(Type::RepairedTool, 0);
       },
       {},
       {}},
      {"an unknown type schedules nothing",
       [] { NotificationManager::SendNotification(static_cast<Type>(7), 30); },
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops what the case before has scheduled and then empties shown, so that both lists describe
    // this case alone.
    NotificationManager::CancelAllNotifications();
    shown.clear();
    c.steps();
    EXPECT_EQ(game_test::ScheduledReminders(), c.scheduled);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(NotificationManagerTest, TheFileHoldsTheContentAndTheChannelsAndLogsTheSchedule) {
  NotificationManager::SendNotification(Type::RepairedTool, 25);
  // The 0 would suppress a tool reminder, but the hour reminder has its own fixed time of 60
  // minutes and is still scheduled.
  NotificationManager::SendNotification(Type::Retention1h, 0);
  const engine::Json file = game_test::NotificationsFile();
  // Entries stand in the order they were sent, so the tool comes first although its id of 3000 is
  // higher.
  const engine::Json& tool = file["notifications"][0];
  EXPECT_EQ(tool["title"], "Tools");
  EXPECT_EQ(tool["body"], "b3");
  EXPECT_EQ(tool["largeIcon"], "s3") << "an empty large icon shows the small one";
  EXPECT_EQ(file["notifications"][1]["largeIcon"], "l1");
  ASSERT_EQ(file["channels"].size(), 2u);
  EXPECT_EQ(file["channels"][0]["id"], "Android_channel_id");
  EXPECT_EQ(file["channels"][0]["name"], "Default_Channel");
  EXPECT_EQ(file["channels"][1]["name"], "Reminder_Channel");
  EXPECT_EQ(file["channels"][1]["importance"], 4);
  EXPECT_TRUE(tw.log().contains("Notification initialized"));
  EXPECT_TRUE(tw.log().contains("Notification Schedule: Tools id: 3000"));
  EXPECT_TRUE(tw.log().contains("Notification Schedule: Hour id: 1000"));
}

TEST_F(NotificationManagerTest, AnUnreadableFileIsKeptAsideAndSchedulingStartsOver) {
  // The broken text is put in after the fixture's start, so the next send has to cope with it: the
  // problem is logged and the new schedule holds just the entry sent here.
  engine::files().writeText("notifications.json", "{not json");
  NotificationManager::SendNotification(Type::Retention1d, 0);
  EXPECT_EQ(game_test::ScheduledReminders(),
            (std::vector<Reminder>{{2000, "Android_channel_id", 1440}}));
  EXPECT_TRUE(tw.log().contains("notifications.json cannot be read"));
}

TEST_F(NotificationManagerTest, ARestartDeliversWhatCameDueWhileTheGameWasClosed) {
  // Leaving sets both reminders, and the game does not regain focus before the restart, so nothing
  // cancels them. Two days are 2880 minutes, past both 60 and 1440.
  Focus(false);
  tw.advanceClock(TimeSpan::fromDays(2));
  Restart("Farm");
  tw.step();
  EXPECT_EQ(shown, (std::vector<int>{1000, 2000}));
  EXPECT_TRUE(tw.log().contains("Notification delivered: Hour id: 1000"));
  EXPECT_TRUE(game_test::ScheduledReminders().empty());
}

}  // namespace
