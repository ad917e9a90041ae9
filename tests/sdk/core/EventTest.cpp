/*
 * Logs events, opens deep links and redeems gifts through the SDK, with a fake HTTP service
 * answering its requests. The fixture starts the SDK and then holds the network queue, so a logged
 * event stays queued and its JSON body is read there, not at the service. Gift redemptions still
 * reach the service while the queue is held, so those tests pump frames until the gift handle
 * stops running and then look at the tokens and the listener calls. One test stands outside the
 * fixture because it needs a launch link in place before the SDK starts.
 */
#include <gtest/gtest.h>

#include "ludex/Event.h"
#include "ludex/Gift.h"
#include "sdk/FakeService.h"
#include "sdk/LudexTestKit.h"

namespace ludex {
namespace {

using testkit::FakeService;

class EventTest : public ::testing::Test {
 protected:
  // The order matters: the key and the screens are set before start(), and the queue is held after
  // it, so that events logged by a test stay where eventBodies() can read them.
  void SetUp() override {
    LudexCache::SetDeviceKey("dk1", true);
    LudexScreens::install(screens);
    ludex = sdk.start();
    LudexNetwork::Pause();
  }
  // Bodies come in queue order with records of other tags left out, so back() is the event logged
  // last.
  std::vector<std::string> eventBodies() const {
    std::vector<std::string> bodies;
    for (const auto& r : LudexNetwork::queue()) {
      if (r->tag == Ludex::TAG_EVENT) bodies.push_back(r->json);
    }
    return bodies;
  }

  std::shared_ptr<testkit::RecordingScreens> screens =
      std::make_shared<testkit::RecordingScreens>();
  // Declared before sdk, whose initializer asks it for its address; members are also destroyed in
  // reverse, so the service outlives the SDK world.
  FakeService service;
  testkit::LudexWorld sdk{service.url()};
  Ludex* ludex = nullptr;
};

TEST_F(EventTest, GameEventsAreValidatedAgainstTheKeyTable) {
  struct Case {
    std::string name;
    std::optional<EventData> data;
    std::string error;  // empty: queued
  };
  auto data = [](std::initializer_list<std::pair<std::string, EventValue>> entries) {
    EventData d;
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
  };
  // Types must match exactly: a plain 5 is an Int32 and is refused for seconds, while int64_t{5}
  // passes. The lx- prefix is refused both in an event name and in a data key.
  const Case cases[] = {
      {"level", data({{"score", 12}}), ""},
      {"level", data({{"score", "12"}}), "Event data type for key score should be Int32"},
      {"level", data({{"rank", 3}}), "Invalid event data, unknown key rank"},
      {"level", data({{"seconds", 5}}), "Event data type for key seconds should be Int64"},
      {"level", data({{"seconds", int64_t{5}}, {"valid", true}, {"mode", "hard"}}), ""},
      {"level", data({{"name", nullptr}}), "Invalid event data, null value"},
      {"level", data({{"lx-internal", true}}), "Invalid event data, reserved key"},
      {"lx-cheat", std::nullopt, "Invalid event name or data"},
      {"", std::nullopt, "Invalid event name or data"},
      {"plain", std::nullopt, ""},
      {"plain", EventData{}, ""},
  };
  for (const Case& c : cases) {
    // The held queue keeps the events of earlier cases, so each case is judged by growth: one more
    // body if accepted, none if refused.
    const size_t before = eventBodies().size();
    engine::LogCapture log;
    Event::Log(c.name, c.data);
    if (c.error.empty()) {
      EXPECT_EQ(eventBodies().size(), before + 1) << c.name;
      EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
    } else {
      EXPECT_EQ(eventBodies().size(), before) << c.error;
      EXPECT_TRUE(log.contains(c.error)) << c.error;
      // A refusal over the data logs its specific reason and this general warning as well; for a
      // bad name the two texts are the same.
      EXPECT_TRUE(log.contains("[Ludex] Invalid event name or data"));
    }
  }
  // The last case passes an empty EventData, which is written as {} and not as null.
  EXPECT_EQ(eventBodies().back(), R"({"device_key":"dk1","event_name":"plain","data":{}})");
}

TEST_F(EventTest, InternalEventsAreMarkedAndTheEditorAddsItsMark) {
  // The third argument lets through an lx- name that Event::Log refuses, and the mark is added
  // even though no data was given.
  Ludex::LogEvent("lx-tap-market", std::nullopt, true);
  EXPECT_EQ(eventBodies().back(),
            R"({"device_key":"dk1","event_name":"lx-tap-market","data":{"lx-internal":true}})");
  Ludex::inEditor = true;
  Ludex::LogEvent("lx-tap-back", std::nullopt, true);
  EXPECT_EQ(eventBodies().back(), R"({"device_key":"dk1","event_name":"lx-tap-back",)"
                                  R"("data":{"lx-development":true,"lx-internal":true}})");
}

TEST_F(EventTest, DeepLinksOpenTheMagicLoginOrWarn) {
  struct Case {
    std::string url;
    std::optional<std::string> magicData;  // opened with it
    bool warns;
  };
  // A link is split into scheme, action and data. In the third case the scheme runs to the last
  // "://", so the action is lx-magiclogin and the data is x; in the first, the trailing # is not
  // part of the data. A link with neither action nor data opens nothing and gives no warning.
  const Case cases[] = {
      {"scheme://lx-magiclogin/abc123#", "abc123", false},
      {"scheme://other/abc", std::nullopt, true},
      {"a://b://lx-magiclogin/x", "x", false},  // the scheme part is greedy
      {"lx-magiclogin", "", false},             // no scheme, no magic data
      {"scheme:///abc", std::nullopt, true},    // no action
      {"scheme://", std::nullopt, false},
      {"", std::nullopt, false},
  };
  screens->initialized = true;
  for (const Case& c : cases) {
    screens->magicLogins.clear();
    const size_t events = eventBodies().size();
    engine::LogCapture log;
    LudexDevice::activate(c.url);
    // Each activation logs this event, even for an empty link or one whose action is unknown.
    EXPECT_EQ(eventBodies().size(), events + 1) << "applicationOpen for " << c.url;
    EXPECT_NE(eventBodies().back().find(R"("type":"applicationOpen")"), std::string::npos);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), c.warns ? 1u : 0u) << c.url;
    if (c.warns) {
      EXPECT_TRUE(log.contains("[Ludex] No action found for deeplink")) << c.url;
    }
    // Has to be an ASSERT, since the lines below index the first login.
    ASSERT_EQ(screens->magicLogins.size(), c.magicData ? 1u : 0u) << c.url;
    if (c.magicData) {
      EXPECT_EQ(screens->magicLogins[0].magicData, *c.magicData);
      EXPECT_EQ(screens->magicLogins[0].signature,
                ludex->deepLinks().GenerateMagicSignature(*c.magicData));
    }
  }
}

TEST_F(EventTest, MagicSignatureIsTheMd5OfDataDeviceKeyAndAppKey) {
  // The expected digest holds only for this app key together with the fixture's device key dk1;
  // changing either one needs a new digest.
  ludex->appKey = "app";
  EXPECT_EQ(ludex->deepLinks().GenerateMagicSignature("abc123"),
            "a98e0a9855d3a76dfda634d11e5a6d64");
}

TEST(DeepLinkLaunchTest, LaunchLinkIsCheckedBeforeTheSdkBecomesTheMainInstance) {
  testkit::LudexWorld sdk;
  auto screens = std::make_shared<testkit::RecordingScreens>();
  LudexScreens::install(screens);
  LudexCache::SetDeviceKey("dk", true);
  // Must be set before start(), which looks at the launch link while starting.
  LudexDevice::current().launchUrl = "pondaro://lx-magiclogin/abc";
  engine::LogCapture log;
  sdk.start();
  EXPECT_TRUE(screens->magicLogins.empty());
  EXPECT_TRUE(
      log.contains("[Ludex] Could not open deeplink action: the market view does not exist"));
  for (const auto& r : LudexNetwork::queue()) {
    EXPECT_EQ(r->json.find("applicationOpen"), std::string::npos) << "sent before the SDK ran";
  }
}

TEST_F(EventTest, OneGiftIsRedeemedAtATimeInTokenOrder) {
  // The reply echoes the token it was sent, so the token that ends is the one that was redeemed;
  // other paths get the default reply.
  service.respond([](const FakeService::Received& r) {
    FakeService::Reply reply;
    if (r.path != "/api/sdk/1/gifts") return reply;
    const std::string token = engine::parseJson(r.body).value_or(engine::Json())["gift_token"];
    reply.body = R"({"error":false,"gift_token":")" + token +
                 R"(","gift_name":"Golden Duck","redeem_index":4})";
    return reply;
  });
  Ludex::GiftEventListener("first");
  Ludex::GiftEventListener("second");
  std::vector<GiftListenerEvent> heard;
  auto listener = [&](const GiftListenerEvent& e) { heard.push_back(e); };
  EXPECT_TRUE(Gift::Next(listener));
  // No frame has run since the first call, so that redemption is still under way and the second
  // token has to wait.
  EXPECT_FALSE(Gift::Next(listener)) << "one redemption at a time";
  ASSERT_TRUE(sdk.runUntil([&] { return !ludex->gifts().giftHandle.running(); }));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].giftName, "Golden Duck");
  EXPECT_EQ(heard[0].redeemIndex, 4);
  EXPECT_FALSE(ludex->gifts().giftTokens->contains("first"));
  EXPECT_TRUE(Gift::Next(listener));
  ASSERT_TRUE(sdk.runUntil([&] { return !ludex->gifts().giftHandle.running(); }));
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_TRUE(ludex->gifts().giftTokens->empty());
  EXPECT_FALSE(Gift::Next(listener));
  // Drops the copy in memory, so the next read shows what was stored.
  LudexCache::Unload();
  EXPECT_TRUE(LudexCache::GetGiftTokens()->empty()) << "the removal was saved";
}

TEST_F(EventTest, GiftAnswersThatFailLeaveNoRedemptionRunning) {
  struct Case {
    FakeService::Reply reply;
    bool tokenKept;
    bool heard;
  };
  // A token survives a failed exchange or an unreadable answer, but an error with code 0 removes
  // it without calling the listener.
  const Case cases[] = {
      {{500, "", false}, true, false},    // kept, under way until the next start
      {{200, "[]", false}, true, false},  // unreadable
      {{200, R"({"error":true,"code":0,"gift_token":"t"})", false}, false, false},  // deleted
      {{200, R"({"error":false})", false}, false, true},  // names no token: the one sent ends
  };
  for (const Case& c : cases) {
    service.respond([&c](const FakeService::Received&) { return c.reply; });
    // Tokens kept by an earlier case would otherwise still be there for this one.
    ludex->gifts().giftTokens->clear();
    Ludex::GiftEventListener("t");
    bool heard = false;
    ASSERT_TRUE(Gift::Next([&](const GiftListenerEvent&) { heard = true; }));
    // The wait must end within the iteration, because the listener refers to this iteration's
    // heard.
    ASSERT_TRUE(sdk.runUntil([&] { return !ludex->gifts().giftHandle.running(); }));
    EXPECT_EQ(ludex->gifts().giftTokens->contains("t"), c.tokenKept) << c.reply.body;
    EXPECT_EQ(heard, c.heard) << c.reply.body;
  }
}

TEST_F(EventTest, SettingsGiftListenerRedeemsHandedOverTokensAtOnce) {
  service.respond([](const FakeService::Received& r) {
    FakeService::Reply reply;
    if (r.path == "/api/sdk/1/gifts") {
      reply.body = R"({"error":false,"gift_token":"AB12","gift_name":"Hat","redeem_index":1})";
    }
    return reply;
  });
  std::vector<std::string> heard;
  // Only its address is used, to identify the listener; the value plays no part.
  int identity = 0;
  ludex->giftAutoListener.add(nullptr, &identity,
                              [&](const GiftListenerEvent& e) { heard.push_back(e.giftName); });
  // With a listener registered, handing over the token starts the redemption by itself, so
  // Gift::Next is not called here.
  Ludex::GiftEventListener("AB12");
  ASSERT_TRUE(sdk.runUntil([&] { return !ludex->gifts().giftHandle.running(); }));
  EXPECT_EQ(heard, std::vector<std::string>{"Hat"});
}

}  // namespace
}  // namespace ludex
