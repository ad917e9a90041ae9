/*
 * Checks the client endpoints as a signed client sees them, and compares some answers with the
 * records from state(). A paid session takes a key from newDevice(), opens with startSession(),
 * moves the fake clock now_ and then sends a stop, because the service holds reported durations
 * against that clock. Protocol errors come back as status 200 with error true and a code, while
 * unknown paths get 404. The last tests cover the log, a restart and starts that fail.
 */
#include <algorithm>
#include <regex>

#include "ServiceHarness.h"

namespace ludex_service::testing {
namespace {

using Endpoints = ServiceHarness;

// The rules reported here are the start config that the pay sums in the later tests rely on: 100
// coins a minute, a cap of 60 plus 10 per checkpoint, and 1000 in total.
TEST_F(Endpoints, InitializeIssuesADeviceKeyAndReportsTheRules) {
  Reply reply = call("initialize", initializePayload());
  EXPECT_EQ(reply.status, 200);
  engine::Json& body = reply.body;
  EXPECT_EQ(body["error"], false);
  EXPECT_FALSE(body.contains("code"));  // a code would make the client read an error
  EXPECT_TRUE(std::regex_match(body.value("device_key", ""), std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(body["coins"], 0);
  EXPECT_EQ(body["active"], true);
  EXPECT_EQ(body["rate"], 100);
  EXPECT_EQ(body["coins_max_start"], 60);
  EXPECT_EQ(body["coins_max_checkpoint"], 10);
  EXPECT_EQ(body["coins_max_total"], 1000);
  EXPECT_EQ(body["countries"], "US,MX");
  EXPECT_FALSE(body.value("company", "").empty());
  EXPECT_FALSE(body.value("company_privacy", "").empty());
  EXPECT_EQ(body["notifications"], 0);
  // The answer must carry the counter of the request it belongs to.
  EXPECT_EQ(body["state"], reply.state);

  engine::Json device = state()["devices"][0];
  EXPECT_EQ(device["device_key"], body["device_key"]);
  EXPECT_EQ(device["model"], "Test Phone 3");
  EXPECT_EQ(device["country"], "MX");
  // The payload is the same as before, yet a second initialize must issue a different key.
  EXPECT_NE(newDevice(), body["device_key"]);
}

TEST_F(Endpoints, SyncAnswersForTheDeviceAndKeepsItsSetup) {
  const std::string device = newDevice();
  Reply plain = call("sync", syncPayload(device));
  EXPECT_EQ(plain.body["error"], false) << plain.body.dump();
  EXPECT_EQ(plain.body["device_key"], device);
  EXPECT_EQ(plain.body["countries"], "US,MX");

  // syncPayload() sends an empty age and a null country and language, which count as no choice
  // made. Real values are put in here so that they get stored.
  engine::Json setup = syncPayload(device);
  setup["setup_age"] = "25";
  setup["setup_country"] = "MX";
  setup["setup_language"] = "es";
  EXPECT_EQ(call("sync", setup).body["error"], false);
  // A later sync without set-up data keeps what was chosen.
  EXPECT_EQ(call("sync", syncPayload(device)).body["error"], false);
  engine::Json stored = state()["devices"][0];
  EXPECT_EQ(stored["setup_age"], "25");
  EXPECT_EQ(stored["setup_country"], "MX");
  EXPECT_EQ(stored["setup_language"], "es");
}

// Pay is duration / 60 x rate, cut at the start cap plus the checkpoint allowance. 36 s gives 36 /
// 60 x 100 = 60, just at the cap; 6000 s would earn 10000 but still pays 60.
TEST_F(Endpoints, StopPaysRatePerMinuteWithinTheCaps) {
  struct Case {
    double duration;
    int checkpoints;
    double coins;
  };
  const std::vector<Case> cases = {
      {120, 0, 60},  // 200 earned, start cap 60
      {120, 2, 80},  // cap 60 + 2 x 10
      {30, 0, 50},   // under the cap
      {36, 0, 60},   // exactly the cap
      {6000, 0, 60}, {0, 0, 0},
  };
  for (const auto& c : cases) {
    // Each case needs a new device, because the coins in an answer are the device's running
    // balance and would add up from case to case.
    const std::string device = newDevice();
    const int64_t id = startSession(device);
    for (int i = 0; i < c.checkpoints; ++i) {
      now_ += 1;  // the service pays no more than passed on its own clock
      Reply cp = call("session", stopPayload(device, id, 1, "checkpoint"));
      ASSERT_EQ(cp.body["error"], false) << cp.body.dump();
      EXPECT_EQ(cp.body["coins"], 0);  // paid at the stop only
    }
    // The checkpoints have already moved the clock by 1 s each, so only the rest is added: with
    // two of them 120 - 2 = 118, which makes 120 s in all.
    now_ += static_cast<int64_t>(c.duration) - c.checkpoints;
    Reply stop = call("session", stopPayload(device, id, c.duration));
    ASSERT_EQ(stop.body["error"], false) << stop.body.dump();
    EXPECT_EQ(stop.body["duration"], c.duration);
    // The default of -1 makes a missing coins member fail, even in the case that expects 0.
    EXPECT_DOUBLE_EQ(stop.body.value("coins", -1.0), c.coins) << c.duration << "/" << c.checkpoints;
  }
}

// 30 s pays 50 and 12 s pays 20. The stop, the sync and the next start must all show the sum of
// 70, not the pay of the last session.
TEST_F(Endpoints, BalanceAddsUpAcrossSessionsAndShowsInSync) {
  const std::string device = newDevice();
  const int64_t first = startSession(device);
  now_ += 30;
  call("session", stopPayload(device, first, 30));
  const int64_t next = startSession(device);
  now_ += 12;
  Reply second = call("session", stopPayload(device, next, 12));
  EXPECT_DOUBLE_EQ(second.body.value("coins", -1.0), 70);
  EXPECT_DOUBLE_EQ(call("sync", syncPayload(device)).body.value("coins", -1.0), 70);
  EXPECT_DOUBLE_EQ(call("session", startPayload(device)).body.value("coins", -1.0), 70);
}

// A duration of -1 or null leaves the measuring to the service. The stop covers 18 + 6 + 6 = 30 s
// and pays 50, so the time measured at the checkpoints is not paid a second time.
TEST_F(Endpoints, UnknownDurationsAreMeasuredByTheService) {
  const std::string device = newDevice();
  const int64_t id = startSession(device);
  now_ += 18;
  Reply checkpoint = call("session", stopPayload(device, id, -1, "checkpoint"));
  EXPECT_EQ(checkpoint.body["duration"], 18);
  EXPECT_EQ(checkpoint.body["session_id"], id);
  now_ += 6;
  // A checkpoint measures from the previous one, a stop from the start.
  EXPECT_EQ(call("session", stopPayload(device, id, nullptr, "checkpoint")).body["duration"], 6);
  now_ += 6;
  Reply stop = call("session", stopPayload(device, id, -1));
  EXPECT_EQ(stop.body["duration"], 30);
  EXPECT_DOUBLE_EQ(stop.body.value("coins", -1.0), 50);
}

// While active, 120 s would pay 60. Here the stop still succeeds and reports its duration, but the
// balance stays at 0.
TEST_F(Endpoints, InactiveMarketplacePaysNothingButAcceptsTheStop) {
  ASSERT_EQ(admin("/admin/config", R"({"active": false})").status, 200);
  const std::string device = newDevice();
  const int64_t id = startSession(device);
  now_ += 120;
  Reply stop = call("session", stopPayload(device, id, 120));
  EXPECT_EQ(stop.body["error"], false);
  EXPECT_EQ(stop.body["active"], false);
  EXPECT_EQ(stop.body["duration"], 120);
  EXPECT_EQ(stop.body["coins"], 0);
}

// Code 1 means the device has no such session, whether the id is null, unknown, another device's
// or sent as text. Code 0 answers an unknown type, and code 3 a session that has already been
// stopped.
TEST_F(Endpoints, StopsAndCheckpointsNeedAnOpenSessionOfTheDevice) {
  const std::string device = newDevice();
  const std::string other = newDevice();
  const int64_t id = startSession(device);
  struct Case {
    std::string device;
    engine::Json sessionId;
    std::string type;
    int code;
  };
  const std::vector<Case> cases = {
      {device, nullptr, "stop", 1}, {device, 999, "stop", 1},       {other, id, "stop", 1},
      {device, "1", "stop", 1},     {device, 999, "checkpoint", 1}, {device, id, "pause", 0},
  };
  for (const auto& c : cases) {
    Reply reply = call("session", stopPayload(c.device, c.sessionId, 5, c.type));
    EXPECT_EQ(reply.body["error"], true) << c.sessionId << c.type;
    EXPECT_EQ(reply.body["code"], c.code) << c.sessionId << c.type;
  }
  // This succeeds only if none of the refused requests above closed the session.
  EXPECT_EQ(call("session", stopPayload(device, id, 5)).body["error"], false);
  EXPECT_EQ(call("session", stopPayload(device, id, 5)).body["code"], 3);
  EXPECT_EQ(call("session", stopPayload(device, id, 5, "checkpoint")).body["code"], 3);
}

TEST_F(Endpoints, EventsAreStoredWithTheirData) {
  const std::string device = newDevice();
  Reply logged = call("events", {{"device_key", device},
                                 {"event_name", "lx-system"},
                                 {"data", {{"type", "applicationOpen"}, {"lx-internal", true}}}});
  EXPECT_EQ(logged.body["error"], false);
  EXPECT_EQ(logged.body["event_name"], "lx-system");
  EXPECT_EQ(call("events", {{"device_key", device}, {"event_name", "level"}, {"data", nullptr}})
                .body["event_name"],
            "level");
  // A missing name, an empty name and an array as data are each refused with code 0. None of them
  // may be stored, which is why two events are expected below.
  EXPECT_EQ(call("events", {{"device_key", device}, {"data", nullptr}}).body["code"], 0);
  EXPECT_EQ(call("events", {{"device_key", device}, {"event_name", ""}}).body["code"], 0);
  EXPECT_EQ(
      call("events", {{"device_key", device}, {"event_name", "x"}, {"data", {1, 2}}}).body["code"],
      0);
  engine::Json events = state()["events"];
  // A wrong count ends the test here, since the lines below index into the list.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["data"]["type"], "applicationOpen");
  EXPECT_EQ(events[0]["device_key"], device);
  EXPECT_TRUE(events[1]["data"].is_null());
}

TEST_F(Endpoints, AGiftRedeemsOnceAndOnlyForItsDevice) {
  const std::string device = newDevice();
  const std::string other = newDevice();
  Reply granted = admin("/admin/gift", engine::dumpJson({{"device_key", device},
                                                         {"gift_name", "Golden Duck"},
                                                         {"redeem_index", 4}}));
  ASSERT_EQ(granted.status, 200) << granted.body.dump();
  const std::string token = granted.body.value("gift_token", "");
  EXPECT_TRUE(std::regex_match(token, std::regex("\\w+")));
  // The count covers gifts still waiting for the device: 1 after the grant, and 0 again once it is
  // redeemed.
  EXPECT_EQ(call("sync", syncPayload(device)).body["notifications"], 1);

  Reply foreign = call("gifts", {{"device_key", other}, {"gift_token", token}});
  EXPECT_EQ(foreign.body["error"], true);
  EXPECT_EQ(foreign.body["gift_token"], token);  // named back so the client drops it

  // The refused try by the other device must not have used up the gift.
  Reply redeemed = call("gifts", {{"device_key", device}, {"gift_token", token}});
  EXPECT_EQ(redeemed.body["error"], false) << redeemed.body.dump();
  EXPECT_EQ(redeemed.body["gift_token"], token);
  EXPECT_EQ(redeemed.body["gift_name"], "Golden Duck");
  EXPECT_EQ(redeemed.body["redeem_index"], 4);

  Reply again = call("gifts", {{"device_key", device}, {"gift_token", token}});
  EXPECT_EQ(again.body["error"], true);
  EXPECT_EQ(again.body["gift_token"], token);
  EXPECT_EQ(call("sync", syncPayload(device)).body["notifications"], 0);
  EXPECT_EQ(call("gifts", {{"device_key", device}}).body["code"], 0);
  EXPECT_EQ(state()["gifts"][0]["redeemed"], true);
}

// A missing, null or numeric key is answered like one that was never issued. keyTextFor() signs
// such bodies with an empty device part, so they get past the signature check and fail on the
// device instead.
TEST_F(Endpoints, UnknownDeviceKeysGetCode2) {
  const std::string unknown(32, 'a');
  const std::vector<std::pair<std::string, engine::Json>> cases = {
      {"sync", syncPayload(unknown)},
      {"session", startPayload(unknown)},
      {"events", {{"device_key", unknown}, {"event_name", "x"}}},
      {"events", {{"device_key", nullptr}, {"event_name", "x"}}},
      {"events", {{"event_name", "x"}}},
      {"gifts", {{"device_key", 12}, {"gift_token", "t"}}},
  };
  for (const auto& [endpoint, body] : cases) {
    Reply reply = call(endpoint, body);
    EXPECT_EQ(reply.body["error"], true) << body.dump();
    EXPECT_EQ(reply.body["code"], 2) << body.dump();
  }
}

// Anything that is not a JSON object, down to 2000 nested brackets, gets status 200 with code 0.
// The Signature header is sent so that these bodies differ from a request without one, which the
// log test shows getting code 60.
TEST_F(Endpoints, GarbageGetsAnErrorAnswerAndTheServiceCarriesOn) {
  const std::vector<std::string> bodies = {
      "",  "not json",      "[]",         "123",
      "{", "{\"state\": }", "\xff\xfe{}", std::string(2000, '[') + std::string(2000, ']'),
  };
  for (const auto& body : bodies) {
    Reply reply = raw("/api/sdk/1/sync", body, {{"Signature", "x"}});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body["error"], true) << body.substr(0, 20);
    EXPECT_EQ(reply.body["code"], 0) << body.substr(0, 20);
  }
  EXPECT_EQ(raw("/api/sdk/1/nothing", "{}", {}).status, 404);
  EXPECT_EQ(raw("/admin/state", "{}", {}).status, 404);  // admin is not on the client port
  // An ordinary signed sync must still work after all of the above.
  EXPECT_EQ(call("sync", syncPayload(newDevice())).body["error"], false);
}

TEST_F(Endpoints, LogsOneLinePerRequestWithoutSecretsOrDeviceKeys) {
  const std::string device = newDevice();
  call("sync", syncPayload(device));
  raw("/api/sdk/1/sync", "{}", {});
  // %0A decodes to a line break, which would split the log entry in two if written as it is. The
  // expected line shows a question mark in its place.
  raw("/api/sdk/1/x%0Aforged", "{}", {});
  // Called only for its log line, GET /admin/state. The whole log is compared, so each request in
  // this test needs its own entry in the expected list.
  state();
  stopService();  // lines are written after the answers; stopping waits for them
  // Served on a pool of threads, so lines of consecutive requests may swap places.
  auto lines = logLines();
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> expected = {
      "POST /api/sdk/1/initialize 200 ok", "POST /api/sdk/1/sync 200 ok",
      "POST /api/sdk/1/sync 200 code 60",  "POST /api/sdk/1/x?forged 404 -",
      "GET /admin/state 200 ok",
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
  for (const auto& line : lines) {
    // A full device key in a log line would let a reader of the log act for that device, so
    // neither it nor the app secret may appear.
    EXPECT_EQ(line.find(device), std::string::npos);
    EXPECT_EQ(line.find(appSecret_), std::string::npos);
  }
}

// startService() opens the same service.db in dir_, so the device key and the 50 coins for 30 s
// can only come from disk. The first server is stopped before the second opens the file.
TEST_F(Endpoints, RecordsSurviveARestart) {
  const std::string device = newDevice();
  const int64_t id = startSession(device);
  now_ += 30;
  call("session", stopPayload(device, id, 30));
  stopService();
  startService(appKey_);
  Reply sync = call("sync", syncPayload(device));
  EXPECT_EQ(sync.body["error"], false) << sync.body.dump();
  EXPECT_DOUBLE_EQ(sync.body.value("coins", -1.0), 50);
}

// A failed start returns false and names the cause in the error: the database path in the first
// case, the port number in the second.
TEST_F(Endpoints, StartFailsCleanlyOnAnUnusableDatabaseOrPort) {
  ServiceOptions badDb;
  badDb.port = 0;
  badDb.adminPort = 0;
  badDb.db = (dir_ / "missing-folder" / "x.db").string();
  std::string error;
  EXPECT_FALSE(ServiceServer(badDb, systemSeconds, [](const std::string&) {}).start(error));
  EXPECT_NE(error.find("missing-folder"), std::string::npos) << error;

  ServiceOptions takenPort;
  // The harness's running server holds this port, and the database path below can be used, so the
  // port alone makes this start fail.
  takenPort.port = server_->port();
  takenPort.adminPort = 0;
  takenPort.db = (dir_ / "other.db").string();
  error.clear();
  EXPECT_FALSE(ServiceServer(takenPort, systemSeconds, [](const std::string&) {}).start(error));
  EXPECT_NE(error.find(std::to_string(server_->port())), std::string::npos) << error;
}

}  // namespace
}  // namespace ludex_service::testing
