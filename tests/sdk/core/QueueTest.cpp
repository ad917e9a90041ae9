/*
 * Drives the request queue frame by frame against a fake service and checks what is sent, in which
 * order, and what becomes of each record. A record is queued under the tag "t", a sending pass in
 * LudexNetwork::Update sends the first ready one, and the answer goes to the tag's listener, whose
 * result ends the record or asks for a retry. Failed exchanges do not reach the listener: the
 * record stays in place and goes again after a backoff. The last tests cover replacing waiting
 * records by changed copies under new row ids.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <tuple>

#include "sdk/FakeService.h"
#include "sdk/LudexTestKit.h"

namespace ludex {
namespace {

// Runs the request routines and pumps the queue, as the main component does.
class Dispatcher : public engine::Component {
 protected:
  void update() override { LudexNetwork::Update(); }
};

class QueueTest : public ::testing::Test {
 protected:
  // The dispatcher component hosts the sending routine, so destroying its object also drops a
  // request in flight. The default listener returns no value, which ends the record.
  void SetUp() override {
    auto* object = sdk.world().createObject("dispatcher");
    LudexNetwork::Initialize(object->addComponent<Dispatcher>(), "app", "sec");
    setListener([](const RequestEvent&) -> std::optional<bool> { return std::nullopt; });
  }
  // Calling this again replaces the listener for the tag. The listener is captured by value
  // because it is used long after this call returns, and the outcome is stored before the listener
  // runs, so one that throws is still recorded.
  void setListener(std::function<std::optional<bool>(const RequestEvent&)> listener) {
    LudexNetwork::SetTagParameters(
        "t",
        [this, listener](const RequestEvent& e, const std::shared_ptr<LudexNetworkData>&) {
          outcomes.push_back(e);
          return listener(e);
        },
        service.url() + "/t");
  }
  int32_t queue(const std::string& json, bool paused = false) {
    // QueueRequest gives no row id for a tag without an address; the dereference relies on SetUp
    // having registered "t".
    return *LudexNetwork::QueueRequest(json, "t", nullptr, paused);
  }
  // Up to and through the next sending pass, and until its exchange has completed.
  void pass() {
    // This frame comes before the check, so two calls in a row cover two different passes even
    // when the current frame is already a sending one.
    sdk.frame();
    while (engine::Time::frameCount() % LudexNetwork::CHECK_INTERVAL != 0) sdk.frame();
    ASSERT_TRUE(sdk.runUntil([] { return LudexNetwork::isWorking() == 0; }));
  }
  std::vector<std::string> sentBodies() const {
    std::vector<std::string> bodies;
    for (const auto& r : service.received()) {
      bodies.push_back(engine::parseJson(r.body).value_or(engine::Json())["n"].dump());
    }
    return bodies;
  }
  // The record must still be in the queue; callers that cannot be sure test record() first.
  ID_STATUS status(int32_t rowId) const { return LudexNetwork::record(rowId)->status; }

  testkit::FakeService service;
  testkit::LudexWorld sdk{service.url()};
  std::vector<RequestEvent> outcomes;
};

TEST_F(QueueTest, PausedRecordWaitsForItsRowIdAndAHeldQueueStillQueues) {
  const int32_t held = queue(R"({"n":1})", true);
  queue(R"({"n":2})");
  pass();
  // A second pass shows that the paused record is passed over for good, not just in the pass that
  // sent n 2.
  pass();
  EXPECT_EQ(sentBodies(), std::vector<std::string>{"2"});
  LudexNetwork::Pause();
  const int32_t later = queue(R"({"n":3})");
  // Makes the record ready, but the hold on the whole queue set by Pause() is separate and still
  // stops it.
  LudexNetwork::Unpause(held);
  pass();
  EXPECT_EQ(sentBodies().size(), 1u) << "a held queue sends nothing";
  EXPECT_EQ(status(later), ID_STATUS::READY);
  // One pass sends one record, so two are needed; n 1 goes before n 3 because it kept its earlier
  // place in the queue.
  LudexNetwork::Unpause();
  pass();
  pass();
  EXPECT_EQ(sentBodies(), (std::vector<std::string>{"2", "1", "3"}));
}

TEST_F(QueueTest, DeletedRecordsBeforeTheFirstReadyOneGoInTheSamePass) {
  const int32_t a = queue(R"({"n":1})");
  const int32_t b = queue(R"({"n":2})");
  queue(R"({"n":3})");
  const int32_t d = queue(R"({"n":4})");
  // Rows a and b stand before the first ready record and d stands after it. The first pass removes
  // a and b, sends n 3 and stops there, so d is only removed by the next pass.
  LudexNetwork::Delete(a);
  LudexNetwork::Delete(b);
  LudexNetwork::Delete(d);
  pass();
  EXPECT_EQ(sentBodies(), std::vector<std::string>{"3"});
  EXPECT_FALSE(LudexNetwork::record(a));
  EXPECT_FALSE(LudexNetwork::record(b));
  ASSERT_TRUE(LudexNetwork::record(d)) << "a deleted record after the sent one stays for now";
  pass();
  EXPECT_FALSE(LudexNetwork::record(d));
  EXPECT_FALSE(LudexNetwork::Delete(a));
}

TEST_F(QueueTest, RecordAskingForRetriesIsAttemptedSixTimesThenDropped) {
  // Returning false asks for the request again although the service answered. Each retry is a copy
  // with a new row id, so one original and five copies make the six requests.
  setListener([](const RequestEvent&) { return std::optional<bool>(false); });
  engine::LogCapture log;
  queue(R"({"n":1})");
  ASSERT_TRUE(sdk.runUntilDrained(60));
  EXPECT_EQ(service.count("/t"), 6u);
  // Row 1 and its five copies 2 to 6; the last is given up.
  for (int rowId = 1; rowId <= 5; ++rowId) {
    EXPECT_TRUE(log.contains("Retry t " + std::to_string(rowId) + " error request"));
  }
  EXPECT_TRUE(log.contains("[LudexNetwork] Deleted t 6 error request with too many retries"));
  EXPECT_TRUE(LudexNetwork::queue().empty());
}

TEST_F(QueueTest, OnlyOneRequestIsInFlightAndRecordsGoInQueueOrder) {
  service.respond([](const testkit::FakeService::Received&) {
    // The delay keeps a request open long enough for a second one to overlap it, which
    // maxInFlight() would then show as 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return testkit::FakeService::Reply{};
  });
  for (int n = 1; n <= 3; ++n) queue("{\"n\":" + std::to_string(n) + "}");
  ASSERT_TRUE(sdk.runUntilDrained());
  EXPECT_EQ(service.maxInFlight(), 1);
  EXPECT_EQ(sentBodies(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(QueueTest, SilentServiceTimesOutAndTheRequestGoesAgainUnderTheSameKey) {
  LudexNetwork::SetRequestTimeout(0.3);
  LudexNetwork::SetBackoff(0.01, 0.05);
  std::atomic<int> silences{1};
  service.respond([&](const testkit::FakeService::Received&) {
    testkit::FakeService::Reply reply;
    // The old value is compared: 1 keeps the first request silent, and from 0 on the service
    // answers.
    reply.silent = silences-- > 0;
    return reply;
  });
  const int32_t first = queue(R"({"n":1})");
  queue(R"({"n":2})");
  ASSERT_TRUE(sdk.runUntilDrained());
  ASSERT_EQ(outcomes.size(), 2u) << "the timed-out attempt reaches no listener";
  EXPECT_FALSE(outcomes[0].isError);
  EXPECT_FALSE(outcomes[1].isError);
  // The retry of n 1 goes before n 2, since a timed-out record keeps its place.
  EXPECT_EQ(sentBodies(), (std::vector<std::string>{"1", "1", "2"})) << "in queue order";
  const auto received = service.received();
  EXPECT_EQ(received[0].idempotencyKey, received[1].idempotencyKey);
  EXPECT_NE(received[1].idempotencyKey, received[2].idempotencyKey);
  EXPECT_EQ(received[0].idempotencyKey.size(), 32u);
  // A finished record may be gone or still be waiting for removal marked DELETE; both are
  // accepted, and the status is read only if the record exists.
  EXPECT_FALSE(LudexNetwork::record(first) && status(first) != ID_STATUS::DELETE);
}

TEST_F(QueueTest, FailedExchangesAndUnreadableAnswersAreKeptAndSentAgainWithoutUsingRetries) {
  struct Case {
    int status;
    std::string body;
    bool kept;  // sent again later; otherwise its listener ends it
  };
  // A 5xx status, or a 200 whose body is not a JSON object, counts as a failed exchange and is
  // kept. A 404 is a final answer that reaches the listener as an error.
  const Case cases[] = {
      {500, R"({"error":true})", true}, {503, "", true},  {200, "garbage <html>", true},
      {200, "[1,2,3]", true},           {404, "", false}, {200, R"({"error":false})", false},
  };
  LudexNetwork::SetBackoff(0.01, 0.02);
  for (const Case& c : cases) {
    outcomes.clear();
    // The first two requests get the case's reply and later ones the default. A kept record
    // therefore takes 3 requests, two failures and a success, and any other takes 1.
    std::atomic<int> failures{2};
    service.respond([&](const testkit::FakeService::Received&) {
      if (failures-- > 0) return testkit::FakeService::Reply{c.status, c.body, false};
      return testkit::FakeService::Reply{};
    });
    const size_t before = service.received().size();
    const int32_t rowId = queue(R"({"n":1})");
    ASSERT_TRUE(sdk.runUntilDrained()) << c.body;
    ASSERT_EQ(outcomes.size(), 1u) << c.body;
    EXPECT_EQ(service.received().size(), before + (c.kept ? 3 : 1)) << c.status << c.body;
    // Only the 404 ends as an error; a kept record is heard of once, with its final success.
    EXPECT_EQ(outcomes[0].isError, !c.kept && c.status != 200) << c.body;
    EXPECT_FALSE(LudexNetwork::record(rowId) && status(rowId) != ID_STATUS::DELETE);
    // A retry queued as a copy would have raised the counter above this row id.
    EXPECT_EQ(LudexNetwork::requestId(), rowId) << "kept in place, not queued again: " << c.body;
  }
}

TEST_F(QueueTest, UnreachableServiceKeepsEveryRequestAndBacksOffUpToTheCap) {
  LudexNetwork::SetTagParameters(
      "t",
      [this](const RequestEvent& e, const std::shared_ptr<LudexNetworkData>&) {
        outcomes.push_back(e);
        return std::optional<bool>();
      },
      std::string(testkit::kDeadHost) + "/t");
  // The first wait is 0.05 s and no wait exceeds 0.2 s, so both values show up in the log within
  // the 1.5 s below.
  LudexNetwork::SetBackoff(0.05, 0.2);
  engine::LogCapture log;
  queue(R"({"n":1})");
  queue(R"({"n":2})");
  // Running out of time is the expected result, as nothing can be delivered.
  EXPECT_FALSE(sdk.runUntilDrained(1.5));
  EXPECT_TRUE(outcomes.empty()) << "no listener hears of a failed exchange";
  EXPECT_EQ(LudexNetwork::PendingRequests(), 2u);
  EXPECT_EQ(LudexNetwork::isWorking(), 0);
  EXPECT_TRUE(log.contains("[LudexNetwork] Keeping t 1 to send again in 0.05 s"));
  EXPECT_TRUE(log.contains("[LudexNetwork] Keeping t 1 to send again in 0.2 s")) << "capped";
  EXPECT_FALSE(log.contains("Keeping t 2")) << "the first request is retried first";
}

TEST_F(QueueTest, FailingListenerEndsItsRecordAndFreesTheQueue) {
  setListener(
      [](const RequestEvent&) -> std::optional<bool> { throw std::runtime_error("listener bug"); });
  engine::LogCapture log;
  const int32_t first = queue(R"({"n":1})");
  queue(R"({"n":2})");
  ASSERT_TRUE(sdk.runUntilDrained());
  // One request for each record: an exception ends the record and does not count as a wish to
  // retry.
  EXPECT_EQ(service.count("/t"), 2u);
  EXPECT_EQ(LudexNetwork::isWorking(), 0);
  EXPECT_TRUE(log.contains("listener bug"));
  EXPECT_FALSE(LudexNetwork::record(first) && status(first) != ID_STATUS::DELETE);
}

TEST_F(QueueTest, DroppedSendingRoutineFreesTheInFlightSlot) {
  service.respond([](const testkit::FakeService::Received&) {
    testkit::FakeService::Reply reply;
    reply.silent = true;
    return reply;
  });
  const int32_t rowId = queue(R"({"n":1})");
  // Enough frames for a sending pass, after which the unanswered request stays in flight.
  sdk.frames(60);
  ASSERT_EQ(LudexNetwork::isWorking(), 1);
  // Destroyed at once, with no frame in between, so the slot must be freed by the routine being
  // dropped and not by a later update.
  sdk.world().destroyImmediate(sdk.world().find("dispatcher"));
  EXPECT_EQ(LudexNetwork::isWorking(), 0);
  EXPECT_EQ(status(rowId), ID_STATUS::READY) << "kept to be sent again";
}

TEST_F(QueueTest, NewDeviceKeyRekeysWaitingRecordsAndReleasesThoseHeldForWantOfIt) {
  auto session = std::make_shared<SessionObject>();
  session->key = "s";
  auto stopData = std::make_shared<LudexNetworkData>();
  stopData->deviceKey = "old";
  stopData->sessionObject = session;
  const int32_t event =
      queue(R"({"device_key":null,"event_name":"e","data":null})", /*paused=*/true);
  // Paused because its session_id is still null; the last argument names the owner that is told
  // when the record moves to another row.
  const int32_t stop = *LudexNetwork::QueueRequest(R"({"device_key":"old","session_id":null})", "t",
                                                   stopData, true, 0, "s");
  session->stopRowId = stop;
  // The queue knows nothing of sessions: it tells the record's owner where the record went.
  std::vector<std::tuple<std::string, int32_t, int32_t>> moved;
  // Without this update the session would keep pointing at the deleted row and a later start could
  // not find its stop.
  LudexNetwork::SetRowReplacedListener([&](const std::string& owner, int32_t from, int32_t to) {
    moved.emplace_back(owner, from, to);
    if (owner == "s" && session->stopRowId == from) session->stopRowId = to;
  });
  const int32_t ready = queue(R"({"n":3})");
  const int32_t done = queue(R"({"n":4})");
  LudexNetwork::Delete(done);

  LudexNetwork::ModifyPendingDeviceKey("new");
  for (int32_t old : {event, stop, ready, done}) EXPECT_EQ(status(old), ID_STATUS::DELETE);
  const auto& q = LudexNetwork::queue();
  // Four old records plus three copies in their old order; the deleted one is not copied.
  ASSERT_EQ(q.size(), 7u);
  EXPECT_EQ(q[4]->status, ID_STATUS::READY) << "held only for want of a key";
  // Changing the key writes the JSON anew with indentation, so the text differs from what was
  // queued even where the values are the same.
  EXPECT_EQ(q[4]->json,
            "{\n  \"device_key\": \"new\",\n  \"event_name\": \"e\",\n  \"data\": null\n}");
  EXPECT_EQ(q[5]->status, ID_STATUS::PAUSED) << "still waits for its start";
  EXPECT_EQ(q[5]->data->deviceKey, "new");
  EXPECT_EQ(session->stopRowId, q[5]->rowId) << "the session follows its stop";
  EXPECT_EQ(moved.size(), 3u) << "one notice per record queued again";
  EXPECT_EQ(q[5]->correlationId, "s");
  EXPECT_EQ(q[6]->status, ID_STATUS::READY);
  // This body had no device_key at all, so the key is added and not just replaced.
  EXPECT_NE(q[6]->json.find("\"device_key\": \"new\""), std::string::npos);
}

TEST_F(QueueTest, ConfirmedStartFillsTheIdIntoItsWaitingStop) {
  const int32_t stop = queue(R"({"app_key":"k","device_key":"dk","type":"stop","name":null,)"
                             R"("duration":30,"timestamp":"t","session_id":null})",
                             true);
  engine::LogCapture log;
  // The null session_id becomes 42 and the copy is released; the other fields, their order and the
  // compact form stay as queued.
  LudexNetwork::ModifyPendingSessionStop(stop, 42);
  EXPECT_EQ(status(stop), ID_STATUS::DELETE);
  const auto& released = LudexNetwork::queue().back();
  EXPECT_EQ(released->status, ID_STATUS::READY);
  EXPECT_EQ(released->json, R"({"app_key":"k","device_key":"dk","type":"stop","name":null,)"
                            R"("duration":30,"timestamp":"t","session_id":42})");
  EXPECT_TRUE(log.contains("Modded stop " + std::to_string(stop) + " to " +
                           std::to_string(released->rowId) + " status READY"));

  const size_t size = LudexNetwork::queue().size();
  // The row is already marked DELETE, so a second confirmation must not queue another stop with id
  // 43. An unknown row such as 999 changes nothing either and is logged.
  LudexNetwork::ModifyPendingSessionStop(stop, 43);  // already done
  LudexNetwork::ModifyPendingSessionStop(999, 43);
  EXPECT_EQ(LudexNetwork::queue().size(), size);
  EXPECT_TRUE(log.contains("No queue object to modify with id 999"));
}

}  // namespace
}  // namespace ludex
