#include <gtest/gtest.h>

#include "sdk/LudexTestKit.h"
#include "sdk/core/SessionStopPayload.h"

namespace ludex {
namespace {

// Sessions left by an earlier run, with the queue as that run left it.
class RecoveryTest : public ::testing::Test {
 protected:
  struct Left {
    std::optional<int32_t> session_id;
    bool started = true;        // a start was queued
    bool startQueued = false;   // ... and is still in the queue
    bool stopped = false;       // a stop was queued
    bool stopQueued = false;    // ... and is still in the queue
    bool stopMeasured = false;  // the earlier run measured the stop (30 s)
  };
  struct Outcome {
    bool kept;
    int newStops;
    ID_STATUS stop = ID_STATUS::READY;
    ID_STATUS start = ID_STATUS::PAUSED;
    int duration = 0;  // of the new stop
    std::optional<int32_t> session_id = 7;
    ID_STATUS newStop = ID_STATUS::READY;
    bool filledIn = false;  // the new stop is the held one with the known id filled in
  };

  void leave(const Left& left) {
    LudexNetwork::WaitForWrites();  // nothing may land after the files are gone
    engine::files().remove(LudexNetwork::FILENAME_DATABASE);
    engine::files().remove(LudexNetwork::FILENAME_JOURNAL);
    engine::files().remove(LudexCache::cacheFileName);
    LudexNetwork::Reset();
    LudexCache::Unload();
    for (const char* tag : {Ludex::TAG_SESSION_START, Ludex::TAG_SESSION_STOP}) {
      LudexNetwork::SetTagParameters(tag, nullptr, "http://127.0.0.1:9/session");
    }
    auto session = std::make_shared<SessionObject>();
    session->key = "s1";
    session->session_id = left.session_id;
    session->startTimeOs = 1767268800;
    // Alive at a checkpoint 42 s in; a measured stop ended at 30 s.
    session->lastAliveOs = 1767268800 + 42;
    if (left.stopMeasured) {
      session->endTimeOs = 1767268800 + 30;
      session->endTimestamp = "2026-01-01 12:00:30";
    }
    auto data = std::make_shared<LudexNetworkData>();
    data->deviceKey = "dk";
    data->sessionObject = session;
    // Row ids that are not in the queue stand for records that were sent and removed.
    startRow = left.startQueued
                   ? *LudexNetwork::QueueRequest("{}", Ludex::TAG_SESSION_START, data, true)
                   : 90;
    stopRow = left.stopQueued ? *LudexNetwork::QueueRequest(R"({"session_id":null})",
                                                            Ludex::TAG_SESSION_STOP, data, true)
                              : 91;
    if (left.started) session->startRowId = startRow;
    if (left.stopped) session->stopRowId = stopRow;
    LudexNetwork::SaveQueue();
    LudexCache::SetDeviceKey("dk");
    LudexCache::GetSessions()->set("s1", session);
    LudexCache::SaveCache();
    sdk.restart();
    rowsBefore = LudexNetwork::requestId();
  }
  std::vector<std::shared_ptr<LudexNetworkObject>> newStops() const {
    std::vector<std::shared_ptr<LudexNetworkObject>> found;
    for (const auto& r : LudexNetwork::queue()) {
      if (r->tag == Ludex::TAG_SESSION_STOP && r->rowId > rowsBefore) found.push_back(r);
    }
    return found;
  }

  testkit::LudexWorld sdk;
  int32_t startRow = 0;
  int32_t stopRow = 0;
  int32_t rowsBefore = 0;
};

TEST_F(RecoveryTest, SessionsOfAnEarlierRunAreTakenOverOrDropped) {
  struct Case {
    const char* name;
    Left left;
    Outcome outcome;
  };
  const Case cases[] = {
      {"stopped, stop still queued",
       {7, true, false, true, true},
       {true, 1, ID_STATUS::DELETE, ID_STATUS::PAUSED, 0, 7, ID_STATUS::READY, true}},
      {"stopped, stop gone",
       {7, true, false, true, false, true},
       {true, 1, ID_STATUS::READY, ID_STATUS::PAUSED, 30}},
      {"stop waits for its queued start",
       {std::nullopt, true, true, true, true},
       {true, 0, ID_STATUS::PAUSED, ID_STATUS::READY}},  // the start is released
      {"stop waits for a start that is gone",
       {std::nullopt, true, false, true, true},
       {false, 0, ID_STATUS::DELETE}},
      {"started, never stopped",
       {7, true, false, false, false},
       {true, 1, ID_STATUS::READY, ID_STATUS::PAUSED, 42}},
      {"start still queued",
       {std::nullopt, true, true, false, false},
       {true, 1, ID_STATUS::READY, ID_STATUS::PAUSED, 42, std::nullopt, ID_STATUS::PAUSED}},
      {"start gone", {std::nullopt, true, false, false, false}, {false, 0}},
  };
  for (const Case& c : cases) {
    sdk.restart();
    leave(c.left);
    Ludex* ludex = sdk.start();
    LudexNetwork::Pause();
    EXPECT_EQ(ludex->sessionTracker().sessions->contains("s1"), c.outcome.kept) << c.name;
    EXPECT_EQ(LudexCache::GetSessions()->contains("s1"), c.outcome.kept) << c.name;
    const auto stops = newStops();
    EXPECT_EQ(stops.size(), static_cast<size_t>(c.outcome.newStops)) << c.name;
    if (c.left.stopQueued) {
      EXPECT_EQ(LudexNetwork::record(stopRow)->status, c.outcome.stop) << c.name;
    }
    if (c.left.startQueued) {
      EXPECT_EQ(LudexNetwork::record(startRow)->status, c.outcome.start) << c.name;
    }
    if (stops.size() == 1) {
      const auto& stop = stops[0];
      SessionStopPayload payload;
      ASSERT_TRUE(engine::fromJson(*engine::parseJson(stop->json), payload));
      EXPECT_EQ(payload.session_id, c.outcome.session_id) << c.name;
      EXPECT_EQ(stop->status, c.outcome.newStop) << c.name;
      if (c.outcome.filledIn) continue;
      EXPECT_EQ(payload.duration, c.outcome.duration) << c.name << ": stopped when last alive";
      EXPECT_TRUE(ludex->sessionTracker().sessions->find("s1")->get()->wasPending);
      EXPECT_FALSE(ludex->sessionTracker().currentSessionObject);
    }
  }
}

}  // namespace
}  // namespace ludex
