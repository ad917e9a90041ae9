/*
 * Plays clients that misreport durations or repeat requests, and admin callers with a wrong token,
 * origin or host, and checks what the service pays, stores and refuses. The clock now_ moves by
 * hand, so the time the service saw is exact. Repeats go through callKeyed() and admin calls with
 * chosen headers through adminWith(), while state() shows whether anything changed. The last test
 * starts a server of its own to look at the files it writes.
 */
#include <sys/stat.h>

#include <fstream>

#include "ServiceHarness.h"

namespace ludex_service::testing {
namespace {

using Forgery = ServiceHarness;

// A client that lies about durations is paid for the time the service saw pass.
TEST_F(Forgery, ForgedDurationsArePaidNoMoreThanTheServiceClockSaw) {
  const std::string device = newDevice();
  const int64_t id = startSession(device);
  // A hundred checkpoints lift the session cap to 60 + 100 x 10 = 1060, held at 1000 by the total,
  // so the cap cannot be what limits the pay below.
  for (int i = 0; i < 100; ++i) {
    Reply cp = call("session", stopPayload(device, id, 0, "checkpoint"));
    ASSERT_EQ(cp.body["error"], false) << cp.body.dump();
  }
  now_ += 2;
  Reply stop = call("session", stopPayload(device, id, 1e9));
  ASSERT_EQ(stop.body["error"], false) << stop.body.dump();
  // 2 s passed, plus the 5 s tolerance: 7 s at 100 per minute.
  EXPECT_DOUBLE_EQ(stop.body["duration"].get<double>(), 7);
  EXPECT_NEAR(stop.body["coins"].get<double>(), 7.0 / 60 * 100, 1e-9);

  const int64_t next = startSession(device);
  now_ += 20;
  // 3600 s are claimed but 20 passed, so 20 + 5 = 25 count. The stop is held against the whole
  // session, 20 + 10 = 30 s, and its claim of 30 fits.
  Reply checkpoint = call("session", stopPayload(device, next, 3600, "checkpoint"));
  EXPECT_DOUBLE_EQ(checkpoint.body["duration"].get<double>(), 25) << "since the start";
  now_ += 10;
  Reply honest = call("session", stopPayload(device, next, 30));
  EXPECT_DOUBLE_EQ(honest.body["duration"].get<double>(), 30) << "an honest report stands";
}

// A repeated request, signed anew with a fresh counter, gets the first answer and changes nothing.
TEST_F(Forgery, ReplayedIdempotencyKeysGetTheFirstAnswerAndChangeNothing) {
  const std::string device = newDevice();
  Reply start = callKeyed("session", startPayload(device), "start-1");
  ASSERT_EQ(start.body["error"], false);
  Reply again = callKeyed("session", startPayload(device), "start-1");
  EXPECT_EQ(again.body["session_id"], start.body["session_id"]);
  EXPECT_EQ(state()["sessions"].size(), 1u);

  const int64_t id = start.body["session_id"];
  now_ += 30;
  // The first stop completes the session, so without the remembered answer the second would get
  // code 3. 30 s pays 50, and the balance must show that once.
  Reply stop = callKeyed("session", stopPayload(device, id, 30), "stop-1");
  Reply replayed = callKeyed("session", stopPayload(device, id, 30), "stop-1");
  EXPECT_EQ(replayed.body, stop.body) << "the same answer, not 'already completed'";
  EXPECT_DOUBLE_EQ(state()["devices"][0]["coins"].get<double>(), 50) << "paid once";

  callKeyed("events", {{"device_key", device}, {"event_name", "tap"}}, "event-1");
  callKeyed("events", {{"device_key", device}, {"event_name", "tap"}}, "event-1");
  EXPECT_EQ(state()["events"].size(), 1u);

  // Keys are per device, and a refusal is not remembered.
  const std::string other = newDevice();
  Reply foreign = callKeyed("session", startPayload(other), "start-1");
  EXPECT_NE(foreign.body["session_id"], start.body["session_id"]);
  // Session 999 does not exist, hence code 1. The next request reuses the key with a real id and
  // must be carried out, not answered with the old refusal.
  Reply early = callKeyed("session", stopPayload(other, 999, 5), "stop-2");
  EXPECT_EQ(early.body["code"], 1);
  Reply mended = callKeyed("session", stopPayload(other, foreign.body["session_id"], 5), "stop-2");
  EXPECT_EQ(mended.body["error"], false) << mended.body.dump();
}

// The right token is not enough by itself: a foreign Origin or Host header is refused even with
// it.
TEST_F(Forgery, AdminRefusesForeignOriginsForeignHostsAndMissingTokens) {
  const std::string token = "Bearer " + server_->adminToken();
  struct Case {
    const char* name;
    engine::HttpHeaders headers;
    long status;
  };
  const Case cases[] = {
      {"no token", {{"Content-Type", "text/plain"}}, 403},
      {"wrong token", {{"Authorization", "Bearer 0000"}}, 403},
      {"foreign origin",
       {{"Origin", "http://evil.example"},
        {"Content-Type", "text/plain"},
        {"Authorization", token}},
       403},
      {"null origin", {{"Origin", "null"}, {"Authorization", token}}, 403},
      {"rebound host", {{"Host", "evil.example"}, {"Authorization", token}}, 403},
      {"the token from loopback", {{"Authorization", token}}, 200},
      {"its own origin", {{"Origin", "http://127.0.0.1"}, {"Authorization", token}}, 200},
  };
  for (const Case& c : cases) {
    // Each case needs a device that the reset could remove: it must survive a 403 and be gone
    // after a 200. state() sends the harness's own token, so this check does not depend on the
    // headers of the case.
    newDevice();
    Reply reset = adminWith("/admin/reset", "{}", c.headers);
    EXPECT_EQ(reset.status, c.status) << c.name;
    EXPECT_EQ(state()["devices"].empty(), c.status == 200) << c.name << ": reset only when let in";
  }
}

TEST_F(Forgery, AdminTokenFileAndDatabaseAreTheOwnersOnly) {
  stopService();
  ServiceOptions options;
  options.port = 0;
  options.adminPort = 0;
  options.db = (dir_ / "own.db").string();
  options.adminTokenFile = (dir_ / "own.token").string();
  ServiceServer server(
      options, [] { return int64_t{1'700'000'000}; }, [](const std::string&) {});
  std::string error;
  ASSERT_TRUE(server.start(error)) << error;
  for (const auto& file : {options.db, options.adminTokenFile}) {
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
    // The mask leaves the permission bits; 0600 lets the owner read and write and gives group and
    // others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
  std::ifstream in(options.adminTokenFile);
  std::string written;
  std::getline(in, written);
  EXPECT_EQ(written, server.adminToken());
  EXPECT_EQ(written.size(), 32u);
  server.stop();
}

}  // namespace
}  // namespace ludex_service::testing
