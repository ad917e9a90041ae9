/*
 * Checks which gift tokens are picked for redemption and what becomes of them when an exchange
 * fails. Tests hand over tokens or set them directly, call Gift::Next to start one redemption,
 * pump frames until it ends, and then compare the stored tokens with the requests the fake service
 * received. In the token table true marks a token that is waiting and false one that is under way.
 */
#include <gtest/gtest.h>

#include "ludex/Gift.h"
#include "sdk/FakeService.h"
#include "sdk/LudexTestKit.h"

namespace ludex {
namespace {

using testkit::FakeService;

constexpr const char* kGifts = "/api/sdk/1/gifts";

class GiftTest : public ::testing::Test {
 protected:
  // With a key, the requests queued by the start are drained first, so they do not mix with the
  // gift requests a test counts from the end of the received list. An empty key skips both steps
  // and leaves the device without one.
  Ludex* startWithKey(const std::string& key) {
    if (!key.empty()) LudexCache::SetDeviceKey(key, true);
    Ludex* ludex = sdk.start();
    if (!key.empty()) {
      EXPECT_TRUE(sdk.runUntilDrained());
    }
    return ludex;
  }
  bool redeemed() {
    return sdk.runUntil([] { return !Ludex::instance->gifts().giftHandle.running(); });
  }
  // Lists tokens in the order the service received them. A gift request whose body is not JSON
  // would break the unchecked dereference.
  std::vector<std::string> tokensSent() const {
    std::vector<std::string> tokens;
    for (const auto& r : service.received()) {
      if (r.path == kGifts) tokens.push_back(engine::parseJson(r.body)->value("gift_token", ""));
    }
    return tokens;
  }

  FakeService service;
  testkit::LudexWorld sdk{service.url()};
};

TEST_F(GiftTest, EmptyAndUnderWayTokensHoldNoneOfTheOthersBack) {
  Ludex* ludex = startWithKey("dk");
  auto& tokens = *ludex->gifts().giftTokens;
  // The empty token and the one under way are placed ahead of the usable ones, so two calls to
  // Next must get past both to send g1 and then g2.
  tokens.set("", true);
  tokens.set("stuck", false);
  tokens.set("g1", true);
  tokens.set("g2", true);
  service.respond([](const FakeService::Received& r) {
    const std::string token = engine::parseJson(r.body)->value("gift_token", "");
    return FakeService::Reply{200, R"({"error":false,"gift_name":"Hat","gift_token":")" + token +
                                       R"(","redeem_index":1})"};
  });
  int heard = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Gift::Next([&](const GiftListenerEvent&) { ++heard; }));
    ASSERT_TRUE(redeemed());
  }
  EXPECT_FALSE(Gift::Next([](const GiftListenerEvent&) {})) << "only the one under way is left";
  EXPECT_EQ(tokensSent(), (std::vector<std::string>{"g1", "g2"}));
  EXPECT_EQ(heard, 2);
  EXPECT_FALSE(tokens.contains("")) << "an empty token is dropped";
  EXPECT_TRUE(tokens.contains("stuck"));
}

TEST_F(GiftTest, NoGiftIsSentWithoutADeviceKey) {
  // Set before the start, so that the SDK is refused from its first request and gets no device
  // key.
  service.respond([](const FakeService::Received&) {
    return FakeService::Reply{200, R"({"error":true,"code":0,"message":"down"})"};
  });
  Ludex* ludex = startWithKey("");
  ASSERT_TRUE(ludex->device().deviceKey.empty());
  Ludex::GiftEventListener("g1");
  EXPECT_FALSE(Gift::Next([](const GiftListenerEvent&) {}));
  EXPECT_TRUE(tokensSent().empty());
  EXPECT_EQ(*ludex->gifts().giftTokens->find("g1"), true) << "still waiting";
}

TEST_F(GiftTest, FailedExchangesAndDeviceRefusalsKeepTheToken) {
  Ludex* ludex = startWithKey("dk");
  struct Case {
    const char* name;
    FakeService::Reply reply;
  };
  // All three leave the token waiting: a server error, an answer that is not JSON, and a refusal
  // with code 2.
  const Case cases[] = {
      {"500", {500, "{}", false}},
      {"garbage", {200, "<html>", false}},
      {"unknown device", {200, R"({"error":true,"code":2,"gift_token":"g1"})", false}},
  };
  for (const Case& c : cases) {
    service.respond([&](const FakeService::Received&) { return c.reply; });
    Ludex::GiftEventListener("g1");
    ASSERT_TRUE(Gift::Next([](const GiftListenerEvent&) {})) << c.name;
    ASSERT_TRUE(redeemed()) << c.name;
    // Asserted first because the next line dereferences the result of find.
    ASSERT_TRUE(ludex->gifts().giftTokens->contains("g1")) << c.name;
    EXPECT_EQ(*ludex->gifts().giftTokens->find("g1"), true) << c.name << ": waiting again";
  }
  // Tried again, a failed redemption keeps its key; a new handover of the token gets a new one.
  service.respond([](const FakeService::Received&) { return FakeService::Reply{500, "{}"}; });
  // Goes out without a new handover, so it repeats the redemption that the code 2 refusal ended.
  ASSERT_TRUE(Gift::Next([](const GiftListenerEvent&) {}));
  ASSERT_TRUE(redeemed());
  Ludex::GiftEventListener("g1");
  ASSERT_TRUE(Gift::Next([](const GiftListenerEvent&) {}));
  ASSERT_TRUE(redeemed());
  const auto received = service.received();
  ASSERT_GE(received.size(), 2u);
  // The last three requests are read as the refused one, its retry and the one after the new
  // handover; the first two must share a key and the third must differ.
  const auto& retried = received[received.size() - 2];
  const auto& handedOver = received[received.size() - 1];
  EXPECT_EQ(received[received.size() - 3].idempotencyKey, retried.idempotencyKey);
  EXPECT_NE(retried.idempotencyKey, handedOver.idempotencyKey);
}

}  // namespace
}  // namespace ludex
