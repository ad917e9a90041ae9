/*
 * Plays sessions against simulated clocks and checks what they earn and report. The tests drive
 * the Session calls, then read the outcome from the wallet's coins, the session tracker and the
 * JSON of the requests held in the queue. Start, Checkpoint and Stop return the row id of the
 * request they queued, which is how a test finds its record again, or nothing when they refuse. No
 * start is confirmed here, so sessions stay local and the requests that depend on one wait paused.
 */
#include <gtest/gtest.h>

#include "ludex/Session.h"
#include "sdk/LudexTestKit.h"
#include "sdk/core/SessionStopPayload.h"

namespace ludex {
namespace {

// The SDK with a known device key and no reachable service: requests stay in the queue, which
// is held so that the test can read them.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LudexCache::SetDeviceKey("dk", true);
    ludex = sdk.start();
    ASSERT_TRUE(ludex);
    LudexNetwork::Pause();
    // An inactive marketplace awards no coins, so the earning tests need this; the caps test
    // overrides it case by case.
    ludex->wallet().active = true;
  }
  // The loop does not stop at a match, so the one nearest the end of the queue wins. Records
  // marked DELETE are passed over, and the result is null when nothing else has the tag.
  std::shared_ptr<LudexNetworkObject> last(const std::string& tag) const {
    std::shared_ptr<LudexNetworkObject> found;
    for (const auto& r : LudexNetwork::queue()) {
      if (r->tag == tag && r->status != ID_STATUS::DELETE) found = r;
    }
    return found;
  }
  size_t queued(const std::string& tag) const {
    size_t n = 0;
    for (const auto& r : LudexNetwork::queue()) n += r->tag == tag ? 1 : 0;
    return n;
  }

  testkit::LudexWorld sdk;
  Ludex* ludex = nullptr;
};

// Play earns 100 coins a minute, up to 60 plus 10 for each checkpoint: 120 s would give 200 but is
// cut to 60, or to 80 after two checkpoints. The reported duration follows the OS clock, so 100 s
// of play with 5 s extra reports 105. With 6 s extra the clocks disagree, and the stop reports -1
// and earns nothing.
TEST_F(SessionTest, StopEarnsPlayTimeWithinTheCapsWhenBothClocksAgree) {
  struct Case {
    float playSeconds;
    int extraOsSeconds;
    int checkpoints;
    bool active;
    float earned;
    float reported;
  };
  const Case cases[] = {
      {120, 0, 0, true, 60, 120},  // 200 capped by coinsMaxStart
      {120, 0, 2, true, 80, 120},  // each checkpoint adds coinsMaxCheckpoint
      {30, 0, 0, true, 50, 30},    // 30 s at 100 a minute
      {100, 6, 0, true, 0, -1},    // clock mismatch: left to the service
      {100, 5, 0, true, 60, 105},  // within the tolerance
      {30, 0, 0, false, 0, 30},    // inactive marketplace: reported, nothing earned
  };
  for (const Case& c : cases) {
    ludex->wallet().active = c.active;
    // Cleared so that each case is compared with its own earnings alone.
    ludex->wallet().pendingCoins = 0;
    ASSERT_TRUE(Session::Start());
    for (int i = 0; i < c.checkpoints; ++i) {
      // Two checkpoints split 120 s into three stretches of 40 s; the last stretch is played after
      // the loop.
      sdk.play(c.playSeconds / static_cast<float>(c.checkpoints + 1));
      Session::Checkpoint();
    }
    sdk.play(c.playSeconds / static_cast<float>(c.checkpoints + 1));
    // Moves the OS clock without the session timer, which is what makes the two differ.
    sdk.clock().advance(engine::TimeSpan::fromSeconds(c.extraOsSeconds));
    const auto rowId = Session::Stop();
    ASSERT_TRUE(rowId);
    EXPECT_FLOAT_EQ(ludex->wallet().pendingCoins, c.earned)
        << c.playSeconds << " " << c.extraOsSeconds;
    SessionStopPayload payload;
    ASSERT_TRUE(engine::fromJson(*engine::parseJson(LudexNetwork::record(*rowId)->json), payload));
    EXPECT_EQ(payload.duration, c.reported) << c.playSeconds << " " << c.extraOsSeconds;
    EXPECT_EQ(ludex->wallet().checkpointCoins, 0);
  }
}

// A stop has to name its session, and the id comes with the answer to the start. Until then the
// stop is held back with a null id while the start stays READY. The logged worth is 10 s at 100
// coins a minute, below the cap of 60.
TEST_F(SessionTest, StopBeforeTheStartIsConfirmedWaitsPausedWithoutId) {
  const auto start = Session::Start();
  sdk.play(10);
  engine::LogCapture log;
  const auto stop = Session::Stop();
  ASSERT_TRUE(start && stop);
  const auto record = LudexNetwork::record(*stop);
  EXPECT_EQ(record->status, ID_STATUS::PAUSED);
  EXPECT_NE(record->json.find(R"("session_id":null)"), std::string::npos);
  EXPECT_EQ(LudexNetwork::record(*start)->status, ID_STATUS::READY);
  EXPECT_TRUE(log.contains("[Ludex] Stopping local session " + std::to_string(*start) +
                           " worth 16.666668LC"));
  ASSERT_EQ(ludex->sessionTracker().sessions->size(), 1u);
  const auto& session = ludex->sessionTracker().sessions->begin()->second;
  EXPECT_TRUE(session->isLocal);
  EXPECT_EQ(session->stopRowId, stop);
  EXPECT_FALSE(ludex->sessionTracker().currentSessionObject);
}

TEST_F(SessionTest, AutomaticSessionStartsOnceAndNamedSessionsNeedADuration) {
  engine::LogCapture log;
  const auto first = Session::Start();
  EXPECT_FALSE(Session::Start());
  EXPECT_TRUE(log.contains("[Ludex] Session is already started"));
  EXPECT_EQ(queued(Ludex::TAG_SESSION_START), 1u);
  EXPECT_NE(LudexNetwork::record(*first)->json.find(R"("name":null,"duration":null)"),
            std::string::npos);

  EXPECT_FALSE(Session::Start("race", 0));
  EXPECT_TRUE(
      log.contains("[Ludex] Expected duration for named sessionrace must be greater than 0"));
  const auto race = Session::Start("race", 90);
  ASSERT_TRUE(race);
  EXPECT_NE(LudexNetwork::record(*race)->json.find(R"("name":"race","duration":90)"),
            std::string::npos);
  EXPECT_FALSE(Session::Start("race", 90));
  EXPECT_TRUE(log.contains("[Ludex] Session with name race already exists"));
  EXPECT_FALSE(Session::Stop("nothing"));
  EXPECT_TRUE(log.contains("Could not stop session, no session found with name nothing"));
  // Ends only the automatic session: race stays open and is stopped by name below.
  EXPECT_TRUE(Session::Stop());
  EXPECT_FALSE(Session::Stop());
  EXPECT_TRUE(log.contains("[Ludex] Could not stop session, no current session found"));
  // A checkpoint belongs to the current session, so the open race does not help here.
  EXPECT_FALSE(Session::Checkpoint());
  // Stopping a named session also lets go of the automatic one.
  ASSERT_TRUE(Session::Start());
  EXPECT_TRUE(Session::Stop("race"));
  EXPECT_FALSE(ludex->sessionTracker().currentSessionObject);
}

// checkpointCoins is a running total, not the gain since the last checkpoint. After 30 s it is 50,
// under the cap of 60 + 10; after 60 s play is worth 100, and the cap of 80 applies.
TEST_F(SessionTest, CheckpointEarnsWithinTheGrowingCap) {
  Session::Start();
  sdk.play(30);
  const auto first = Session::Checkpoint();
  EXPECT_FLOAT_EQ(ludex->wallet().checkpointCoins, 50);
  sdk.play(30);
  Session::Checkpoint();
  EXPECT_FLOAT_EQ(ludex->wallet().checkpointCoins, 80) << "capped at 60 + 2 checkpoints x 10";
  ASSERT_TRUE(first);
  const auto& data = LudexNetwork::record(*first)->data;
  ASSERT_TRUE(data && data->checkpoint);
  EXPECT_EQ(data->checkpoint->durationOs, 30);
  EXPECT_EQ(data->checkpoint->rowId, first);
  EXPECT_EQ(LudexNetwork::record(*first)->status, ID_STATUS::PAUSED);
}

// Five seconds pass without focus and leave the timer untouched; after focus returns, one more
// second counts as usual. The newest event in the queue is then the resume event, marked as
// internal.
TEST_F(SessionTest, TimerStandsStillWithoutFocus) {
  sdk.play(2);
  const float before = ludex->sessionTracker().timer;
  sdk.world().sendFocus(false);
  sdk.play(5);
  EXPECT_EQ(ludex->sessionTracker().timer, before);
  EXPECT_TRUE(ludex->sessionTracker().pauseTimer);
  sdk.world().sendFocus(true);
  sdk.play(1);
  EXPECT_NEAR(ludex->sessionTracker().timer, before + 1, 1e-3);
  const auto suspend = last(Ludex::TAG_EVENT);
  ASSERT_TRUE(suspend);
  EXPECT_NE(suspend->json.find(R"("type":"applicationResume","lx-internal":true)"),
            std::string::npos);
}

// Uses bootstrap in place of the fixture so that a session can be opened before the first frame.
// That frame lasts 7.5 s and moves both the timer and the session's start to 7.5, so the session
// is not credited with the loading time.
TEST(SessionStartTest, FirstLongFrameMovesTheOpenSessionsStart) {
  testkit::LudexWorld sdk;
  LudexCache::SetDeviceKey("dk", true);
  Ludex* ludex = Ludex::bootstrap(sdk.world());
  Session::Start();
  engine::LogCapture log;
  sdk.world().frame(7.5f);
  ASSERT_TRUE(ludex->sessionTracker().sessions->size() == 1);
  EXPECT_EQ(ludex->sessionTracker().sessions->begin()->second->startTimeTimer, 7.5f);
  EXPECT_EQ(ludex->sessionTracker().timer, 7.5f);
  EXPECT_TRUE(log.contains(
      "[Ludex] Session started 7.5 seconds after initialization, adjusting start time"));
}

}  // namespace
}  // namespace ludex
