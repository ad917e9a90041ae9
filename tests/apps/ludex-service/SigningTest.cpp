/*
 * Sends signed SDK requests to the in-process service and checks the code in each answer, for
 * faulty signatures and for counters that are replayed, stale or out of order. The signature is an
 * HMAC of the exact body text, keyed with application key, device key, secret and counter. A code
 * 50 answer brings a correction, which adoptCorrection() turns into the counter to go on from.
 */
#include "ServiceHarness.h"
#include "engine/crypto/Crypto.h"

namespace ludex_service::testing {
namespace {

using Signing = ServiceHarness;

// The cases with a bad state or another application carry a signature that does not fit their
// text, yet must get 40 and 60, not 20: those checks come before the signature's.
TEST_F(Signing, FaultyRequestsAreRefusedWithTheirCodes) {
  const std::string device = newDevice();
  const engine::Json sync = syncPayload(device);
  auto signedText = [&](engine::Json body, int64_t state) {
    body["state"] = state;
    // The signature covers bytes, not JSON values, so text must be signed and sent with the same
    // indentation.
    return engine::dumpJson(body, {.indent = 2});
  };
  struct Case {
    std::string name;
    std::string body;
    std::optional<std::string> signature;  // nullopt: no header at all
    int code;
  };
  // Looks at the next counter without advancing counter_, so s is still unused when the good text
  // is sent at the end.
  const int64_t s = counter_ + 1;
  const std::string text = signedText(sync, s);
  const std::string good = sign(keyTextFor(sync, s), text);
  engine::Json otherApp = sync;
  otherApp["app_key"] = "someone-else";
  engine::Json noState = sync;
  engine::Json textState = sync;
  textState["state"] = std::to_string(s);
  engine::Json floatState = sync;
  floatState["state"] = 2.5;
  const std::vector<Case> cases = {
      {"no header", text, std::nullopt, 30},
      {"empty header", text, "", 30},
      {"garbage", text, "bm90IGEgc2lnbmF0dXJl", 20},
      {"wrong secret", text,
       engine::crypto::base64Encode(
           engine::crypto::hmacSha256(appKey_ + device + "wrong" + std::to_string(s), text)),
       20},
      {"key without device", text, sign(appKey_ + appSecret_ + std::to_string(s), text), 20},
      {"other counter in key", text, sign(keyTextFor(sync, s + 1), text), 20},
      {"body changed after signing", signedText(sync, s + 1), good, 20},
      {"compact text of a body signed indented", engine::dumpJson(*engine::parseJson(text)), good,
       20},
      {"no state", engine::dumpJson(noState, {.indent = 2}), good, 40},
      {"state as text", engine::dumpJson(textState, {.indent = 2}), good, 40},
      {"state not whole", engine::dumpJson(floatState, {.indent = 2}), good, 40},
      {"other application", signedText(otherApp, s), good, 60},
  };
  for (const auto& c : cases) {
    engine::HttpHeaders headers = {{"Content-Type", "application/json"}};
    if (c.signature) headers.emplace_back("Signature", *c.signature);
    Reply reply = raw("/api/sdk/1/sync", c.body, headers);
    EXPECT_EQ(reply.status, 200) << c.name;
    EXPECT_EQ(reply.body["error"], true) << c.name;
    EXPECT_EQ(reply.body["code"], c.code) << c.name;
  }
  // Refused requests use up no counter: the properly signed text is still fresh.
  Reply accepted = raw("/api/sdk/1/sync", text, {{"Signature", good}});
  EXPECT_EQ(accepted.body["error"], false) << accepted.body.dump();
}

TEST_F(Signing, InitializationIsSignedWithoutADeviceKey) {
  engine::Json body = initializePayload();
  body["state"] = 1;
  const std::string text = engine::dumpJson(body, {.indent = 2});
  EXPECT_EQ(
      raw("/api/sdk/1/initialize", text, {{"Signature", sign(appKey_ + appSecret_ + "1", text)}})
          .body["error"],
      false);
  // Counter 1 was spent by the request above, but this key is made with 2: the bad signature must
  // be reported (20) before the counter is judged (50).
  EXPECT_EQ(raw("/api/sdk/1/initialize", text,
                {{"Signature", sign(appKey_ + "" + appSecret_ + "2", text)}})
                .body["code"],
            20);
}

// Checks a code-50 answer the way the client does and returns the counter it would adopt.
int64_t adoptCorrection(ServiceHarness::Reply reply) {
  EXPECT_EQ(reply.body["error"], true);
  EXPECT_EQ(reply.body["code"], 50);
  const auto delta = decodeCorrection(reply.body.value("state", ""), reply.keyText);
  EXPECT_TRUE(delta.has_value()) << reply.body.dump();
  // A stale counter yields a negative delta, so subtracting moves forward: with 3 sent and 1000
  // the highest accepted, a delta of -997 gives 1000, and a lower one lands beyond it.
  return reply.state - delta.value_or(0);
}

TEST_F(Signing, AReplayedRequestGetsACorrectionTheClientAccepts) {
  const std::string device = newDevice();
  Reply first = call("sync", syncPayload(device));
  ASSERT_EQ(first.body["error"], false);
  Reply replay = raw("/api/sdk/1/sync", first.sentBody, {{"Signature", first.signature}});
  Reply replayed = replay;
  // raw() is handed finished text, so the key and counter needed for decoding come from the first
  // call.
  replayed.keyText = first.keyText;
  replayed.state = first.state;
  const int64_t corrected = adoptCorrection(replayed);
  EXPECT_GE(corrected, first.state);
  counter_ = corrected;
  EXPECT_EQ(call("sync", syncPayload(device)).body["error"], false);
}

TEST_F(Signing, AStaleCounterIsCorrectedUpToTheHighestAccepted) {
  const std::string device = newDevice();
  // The second value needs more than 32 bits.
  for (int64_t high : {int64_t{1000}, int64_t{5'000'000'000}}) {
    ASSERT_EQ(callWithState("sync", syncPayload(device), high).body["error"], false);
    Reply stale = callWithState("sync", syncPayload(device), 3);
    const int64_t corrected = adoptCorrection(stale);
    EXPECT_GE(corrected, high);
    // The corrected counter may equal the highest accepted one, which is spent, so the next
    // request takes one more.
    EXPECT_EQ(callWithState("sync", syncPayload(device), corrected + 1).body["error"], false);
  }
}

TEST_F(Signing, RequestsThatOvertakeEachOtherAreAcceptedOnce) {
  const std::string device = newDevice();
  const int64_t base = counter_;
  for (int64_t offset : {2, 4, 1, 3}) {
    EXPECT_EQ(callWithState("sync", syncPayload(device), base + offset).body["error"], false)
        << offset;
  }
  // Offset 0 is the counter the harness stood at after newDevice(), which must count as spent too.
  for (int64_t offset : {1, 3, 4, 0}) {
    EXPECT_EQ(callWithState("sync", syncPayload(device), base + offset).body["code"], 50) << offset;
  }
}

TEST_F(Signing, ADeviceOfAnotherApplicationGetsCode70) {
  const std::string device = newDevice();
  // The device must be made before the restart, so that it belongs to the first application key.
  stopService();
  startService("another-app");
  Reply reply = call("sync", syncPayload(device));
  EXPECT_EQ(reply.body["code"], 70) << reply.body.dump();
}

}  // namespace
}  // namespace ludex_service::testing
