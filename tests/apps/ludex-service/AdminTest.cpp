/*
 * Drives the admin endpoints through the harness and checks the effect from both sides: the
 * records from state() and the answers a signed client gets. Refused requests are followed by a
 * read that shows nothing changed. Each test runs on a new database made by SetUp(), so record
 * counts start at zero and the config at its start values, such as a rate of 100.
 */
#include "ServiceHarness.h"

namespace ludex_service::testing {
namespace {

using Admin = ServiceHarness;

// Puts a record in each list and moves the rate off its start value first; otherwise empty lists
// and a rate of 100 would prove nothing about the reset.
TEST_F(Admin, ResetForgetsEverythingAndRestoresTheStartRules) {
  const std::string device = newDevice();
  call("session", stopPayload(device, startSession(device), 30));
  call("events", {{"device_key", device}, {"event_name", "x"}});
  admin("/admin/gift", engine::dumpJson({{"device_key", device}, {"gift_name", "Hat"}}));
  admin("/admin/config", R"({"rate": 7})");
  engine::Json before = state();
  EXPECT_EQ(before["devices"].size(), 1u);
  EXPECT_EQ(before["sessions"].size(), 1u);
  EXPECT_EQ(before["sessions"][0]["completed"], true);
  EXPECT_EQ(before["events"].size(), 1u);
  EXPECT_EQ(before["gifts"].size(), 1u);

  Reply reset = admin("/admin/reset", "{}");
  EXPECT_EQ(reset.status, 200);
  engine::Json after = state();
  for (const char* list : {"devices", "sessions", "events", "gifts"}) {
    EXPECT_TRUE(after[list].empty()) << list;
  }
  EXPECT_EQ(after["config"]["rate"], 100);
  // The old key went with its device, so the client is told the device is unknown.
  EXPECT_EQ(call("sync", syncPayload(device)).body["code"], 2);
  // Session ids start again after a reset.
  EXPECT_EQ(startSession(newDevice()), 1);
}

TEST_F(Admin, ConfigChangesWhatTheServiceReports) {
  Reply changed = admin("/admin/config", R"({"active": false, "countries": "US, CA",
      "rate": 30, "coins_max_start": 5, "coins_max_checkpoint": 2, "coins_max_total": 8,
      "company": "Duck Co", "company_privacy": "https://duck.example/privacy"})");
  ASSERT_EQ(changed.status, 200) << changed.body.dump();
  EXPECT_EQ(changed.body["rate"], 30);
  Reply init = call("initialize", initializePayload());
  EXPECT_EQ(init.body["active"], false);
  EXPECT_EQ(init.body["countries"], "US, CA");
  EXPECT_EQ(init.body["rate"], 30);
  EXPECT_EQ(init.body["coins_max_start"], 5);
  EXPECT_EQ(init.body["coins_max_checkpoint"], 2);
  EXPECT_EQ(init.body["coins_max_total"], 8);
  EXPECT_EQ(init.body["company"], "Duck Co");
  EXPECT_EQ(init.body["company_privacy"], "https://duck.example/privacy");

  // Switched back on because an inactive marketplace pays nothing. The other settings must survive
  // this partial update, or the cap below would not come out at 8.
  admin("/admin/config", R"({"active": true})");
  const std::string device = init.body["device_key"];
  const int64_t id = startSession(device);
  for (int i = 0; i < 3; ++i) call("session", stopPayload(device, id, 1, "checkpoint"));
  now_ += 60;
  // 60 s at 30 per minute is 30, capped at min(8, 5 + 3 x 2).
  EXPECT_EQ(call("session", stopPayload(device, id, 60)).body["coins"], 8);
}

// One bad member refuses the whole body. In the fifth case rate 5 is valid but 2.5 is not a whole
// number, and the rate must still read 100 afterwards.
TEST_F(Admin, BadConfigIsRefusedWhole) {
  for (const std::string body :
       {R"({"rate": "fast"})", R"({"rate": -1})", R"({"active": 1})", R"({"colour": "red"})",
        R"({"rate": 5, "coins_max_total": 2.5})", "[]", "nonsense"}) {
    Reply reply = admin("/admin/config", body);
    EXPECT_EQ(reply.status, 400) << body;
    EXPECT_TRUE(reply.body.contains("error")) << body;
  }
  EXPECT_EQ(state()["config"]["rate"], 100);
  EXPECT_EQ(state()["config"]["coins_max_total"], 1000);
}

TEST_F(Admin, GiftGrantsAreChecked) {
  const std::string device = newDevice();
  struct Case {
    engine::Json body;
    long status;
  };
  // The order matters: the fifth case takes own_token_1, so the sixth asks for a token already in
  // use and gets 409.
  const std::vector<Case> cases = {
      {{{"device_key", "nobody"}, {"gift_name", "Hat"}}, 404},
      {{{"device_key", device}}, 400},
      {{{"device_key", device}, {"gift_name", "Hat"}, {"redeem_index", "2"}}, 400},
      {{{"device_key", device}, {"gift_name", "Hat"}, {"gift_token", "with space"}}, 400},
      {{{"device_key", device}, {"gift_name", "Hat"}, {"gift_token", "own_token_1"}}, 200},
      {{{"device_key", device}, {"gift_name", "Cap"}, {"gift_token", "own_token_1"}}, 409},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(admin("/admin/gift", engine::dumpJson(c.body)).status, c.status) << c.body.dump();
  }
  EXPECT_EQ(admin("/admin/gift", "{").status, 400);
  Reply redeemed = call("gifts", {{"device_key", device}, {"gift_token", "own_token_1"}});
  // Still Hat, so the refused Cap grant did not overwrite the first one. The index is 0 because
  // that grant named none.
  EXPECT_EQ(redeemed.body["gift_name"], "Hat");
  EXPECT_EQ(redeemed.body["redeem_index"], 0);
}

}  // namespace
}  // namespace ludex_service::testing
