/*
 * Drives the SDK from bootstrap to quit against a fake service that records requests and answers
 * as each test tells it. Frames carry the work: an initialisation obtains a device key, queued
 * records wait paused until there is one, and a record leaves the queue once it is answered. The
 * sync travels outside that queue and has no idempotency key, which several counts below allow
 * for. The remaining tests cover log levels, file permissions, a replaced transport and the
 * parsing of settings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <set>

#include "ludex/Event.h"
#include "ludex/LudexTransport.h"
#include "ludex/Session.h"
#include "sdk/FakeService.h"
#include "sdk/LudexTestKit.h"

namespace ludex {
namespace {

using testkit::FakeService;

constexpr const char* kInit = "/api/sdk/1/initialize";
constexpr const char* kSync = "/api/sdk/1/sync";
constexpr const char* kEvents = "/api/sdk/1/events";
constexpr const char* kSession = "/api/sdk/1/session";

class EntryTest : public ::testing::Test {
 protected:
  // The order matters: the world takes its address from the service, and members are destroyed in
  // reverse, so the world cancels its exchanges while the service still exists.
  FakeService service;
  testkit::LudexWorld sdk{service.url()};
};

// With a key in the cache the initialisation completes inside bootstrap(), before a single frame
// has run.
TEST_F(EntryTest, CachedDeviceKeyFinishesAtOnceAndOnlySyncs) {
  LudexCache::SetDeviceKey("dk", true);
  std::vector<InitializeEvent> heard;
  auto settings = LudexSettings::loadAsset(LudexSettings::RESOURCE_ID);
  ASSERT_TRUE(settings);
  int identity = 0;
  // The listener goes on before bootstrap(), or the event would be missed. The address of a local
  // serves as the handle for removal, which must happen before the captured vector goes out of
  // scope.
  settings->initListener.add(nullptr, &identity,
                             [&](const InitializeEvent& e) { heard.push_back(e); });
  Ludex* ludex = Ludex::bootstrap(sdk.world());
  settings->initListener.remove(&identity);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].success);
  EXPECT_EQ(heard[0].message, "Initialize complete");
  EXPECT_TRUE(ludex->device().initialized);
  EXPECT_FALSE(LudexNetwork::paused());
  // Sending does need frames, so the sync is waited for; only after everything has drained does a
  // zero count of initialisations mean something.
  ASSERT_TRUE(sdk.runUntil([&] { return service.count(kSync) == 1; }));
  ASSERT_TRUE(sdk.runUntilDrained());
  EXPECT_EQ(service.count(kInit), 0u);
}

TEST_F(EntryTest, WithoutKeyOneInitialisationIsAskedForAndTheQueueWaitsForIt) {
  // Holds back the answer to the initialisation alone; other paths would get the default reply, so
  // an event that slipped out would be counted.
  service.respond([](const FakeService::Received& r) {
    FakeService::Reply reply;
    reply.silent = r.path == kInit;
    return reply;
  });
  // Ends the unanswered request soon. The value is process-wide, and the world's destructor puts
  // the default back.
  LudexNetwork::SetRequestTimeout(0.5);
  Ludex* ludex = sdk.start();
  // start() has already asked once. These two calls come while that request is under way and must
  // not send another, hence the count of 1 below.
  ludex->Initialize();
  ludex->Initialize();
  Event::Log("tap");
  sdk.play(3);
  EXPECT_TRUE(LudexNetwork::paused());
  ASSERT_TRUE(sdk.runUntil([&] { return !ludex->device().initHandle.running(); }));
  EXPECT_EQ(service.count(kInit), 1u);
  EXPECT_EQ(service.count(kEvents), 0u);
  EXPECT_FALSE(ludex->device().initialized);
  // Events without a device key wait paused for one.
  for (const auto& r : LudexNetwork::queue()) EXPECT_EQ(r->status, ID_STATUS::PAUSED);
}

TEST_F(EntryTest, InitialisationFailuresReachTheListener) {
  struct Case {
    FakeService::Reply reply;
    std::string message;
  };
  // The cases are a failed status, a body that is no JSON, a success without a key, and a refusal.
  // Only the refusal passes the service's own message on to the listener.
  const Case cases[] = {
      {{500, "{}", false}, "Network error"},
      {{200, "not json", false}, "Invalid message contents"},
      {{200, R"({"error":false})", false}, "Invalid message contents"},  // no device key
      {{200, R"({"error":true,"code":60,"message":"Unknown application"})", false},
       "Unknown application"},
  };
  auto settings = LudexSettings::loadAsset(LudexSettings::RESOURCE_ID);
  for (const Case& c : cases) {
    // Gives each case a new SDK instance, which asks for a key again; the settings object and its
    // listener list stay usable across it.
    sdk.restart();
    service.respond([&c](const FakeService::Received&) { return c.reply; });
    std::vector<InitializeEvent> heard;
    int identity = 0;
    settings->initListener.add(nullptr, &identity,
                               [&](const InitializeEvent& e) { heard.push_back(e); });
    Ludex* ludex = sdk.start();
    // Waits for the event and not for an empty queue: without a key the queued records stay
    // paused, so the queue would never drain.
    EXPECT_TRUE(sdk.runUntil([&] { return !heard.empty(); })) << c.message;
    settings->initListener.remove(&identity);
    ASSERT_EQ(heard.size(), 1u) << c.message;
    EXPECT_TRUE(heard[0].error);
    EXPECT_FALSE(heard[0].success);
    EXPECT_EQ(heard[0].message, c.message);
    EXPECT_FALSE(ludex->device().initialized);
    EXPECT_FALSE(ludex->device().initHandle.running());
  }
}

TEST_F(EntryTest, IssuedKeyIsCachedAndRekeysWhatWaited) {
  service.respond([](const FakeService::Received& r) {
    FakeService::Reply reply;
    if (r.path == kInit) {
      // The country list has stray spaces on purpose: " ES , MX" must reach the screens as "ES"
      // and "MX".
      reply.body = R"({"error":false,"coins":25,"active":true,"rate":120,"device_key":"fresh",)"
                   R"("countries":" ES , MX","notifications":2})";
    }
    return reply;
  });
  // Installed after the world is built, because building it resets the SDK and removes any
  // screens, and before start(), so that nothing the reply triggers is missed.
  auto screens = std::make_shared<testkit::RecordingScreens>();
  LudexScreens::install(screens);
  Ludex* ludex = sdk.start();
  Session::Start();
  ASSERT_TRUE(sdk.runUntil([&] { return ludex->device().initialized; }));
  EXPECT_EQ(ludex->device().deviceKey, "fresh");
  EXPECT_EQ(LudexCache::GetDeviceKey(), "fresh");
  EXPECT_EQ(ludex->wallet().coins, 25);
  EXPECT_EQ(ludex->wallet().redeemRate, 120);
  EXPECT_TRUE(ludex->wallet().active);
  ASSERT_EQ(screens->countries.size(), 1u);
  EXPECT_EQ(screens->countries[0], (std::vector<std::string>{"ES", "MX"}));
  EXPECT_EQ(screens->notifications, std::vector<int>{2});
  EXPECT_EQ(screens->deviceKeys, std::vector<std::string>{"fresh"});
  ASSERT_TRUE(sdk.runUntilDrained());
  // The start and the events queued before the key went out with it.
  size_t withKey = 0;
  for (const auto& r : service.received()) {
    if (r.path == kInit) continue;
    withKey += r.body.find(R"("device_key": "fresh")") != std::string::npos ? 1 : 0;
  }
  // The one request left out is the initialisation, which had no key to send. The sync and the
  // session start must both carry the new one.
  EXPECT_EQ(withKey, service.received().size() - 1);
  EXPECT_EQ(service.count(kSession), 1u);
  EXPECT_GE(service.count(kEvents), 2u);
}

TEST_F(EntryTest, ServiceFailingEveryWayKeepsEveryRequestUntilItIsAnswered) {
  struct Case {
    const char* name;
    FakeService::Reply reply;
  };
  const Case cases[] = {
      {"500", {500, R"({"error":true})", false}},
      {"garbage", {200, "<html>", false}},
      {"silence", {200, "{}", true}},
  };
  for (const Case& c : cases) {
    sdk.restart();
    LudexCache::SetDeviceKey("dk", true);
    // Short waits keep the silent case quick: its four unanswered requests take at most 0.3
    // seconds each.
    LudexNetwork::SetRequestTimeout(0.3);
    LudexNetwork::SetBackoff(0.01, 0.05);
    // The first four requests see 4, 3, 2 and 1 and get the bad reply; the fifth sees 0 and from
    // then on the default one is given.
    std::atomic<int> failures{4};
    service.respond([&](const FakeService::Received&) {
      return failures-- > 0 ? c.reply : FakeService::Reply{};
    });
    // Read before start(), so the difference at the end is the number of ids handed out to queued
    // requests in this round.
    const int32_t firstRowId = LudexNetwork::requestId();
    // The service keeps the requests of earlier rounds, so this round's begin at this index.
    const size_t before = service.received().size();
    sdk.start();
    Session::Start();
    Event::Log("tap");
    ASSERT_TRUE(sdk.runUntilDrained(30)) << c.name;
    // A retry repeats its idempotency key, so a set counts a request sent three times once. The
    // sync is left out because it takes no id from the queue.
    std::set<std::string> delivered;
    const auto received = service.received();
    for (size_t i = before; i < received.size(); ++i) {
      const auto& r = received[i];
      if (r.path == kSession || r.path == kEvents) delivered.insert(r.idempotencyKey);
    }
    EXPECT_EQ(delivered.size(), static_cast<size_t>(LudexNetwork::requestId() - firstRowId))
        << c.name << ": every queued request reached the service";
    EXPECT_EQ(LudexNetwork::isWorking(), 0) << c.name;
  }
}

TEST(ServiceDownTest, EveryRequestIsKeptWhileTheServiceIsDown) {
  testkit::LudexWorld sdk;  // nothing listens at its address
  LudexCache::SetDeviceKey("dk", true);
  // Captures from before start(), as the sync fails early on.
  engine::LogCapture log;
  sdk.start();
  Session::Start();
  Event::Log("tap");
  // Taken once all records are queued; 600 frames of failed attempts later the number must be the
  // same.
  const size_t queued = LudexNetwork::PendingRequests();
  sdk.play(10);
  EXPECT_EQ(LudexNetwork::isWorking(), 0);
  EXPECT_EQ(LudexNetwork::PendingRequests(), queued) << "nothing dropped";
  EXPECT_GT(LudexNetwork::BackoffRemaining(), 0);
  EXPECT_TRUE(log.contains("[Ludex] Sync request error"));
}

TEST_F(EntryTest, QuitStopsTheSessionAndWritesTheQueue) {
  LudexCache::SetDeviceKey("dk", true);
  Ludex* ludex = sdk.start();
  // Keeps the service from taking the stop, so that it has to go through the file.
  LudexNetwork::Pause();
  Session::Start();
  sdk.play(4);
  engine::LogCapture log;
  sdk.quit();
  EXPECT_FALSE(ludex->sessionTracker().currentSessionObject);
  EXPECT_TRUE(log.contains("[LudexNetwork] Saved queue"));
  sdk.restart();
  // The SDK is not started again here, so a stop found in the queue can only have come from disk.
  LudexNetwork::LoadQueue();
  size_t stops = 0;
  for (const auto& r : LudexNetwork::queue()) stops += r->tag == Ludex::TAG_SESSION_STOP ? 1 : 0;
  EXPECT_EQ(stops, 1u);
}

TEST_F(EntryTest, QuitDeliversTheStopWithinASecond) {
  struct Case {
    const char* name;
    bool silent;
    bool delivered;
  };
  // The answering case has to come first: requests pile up in the service across rounds, and its
  // count of one stop would otherwise include another round's.
  const Case cases[] = {{"service answers", false, true}, {"service hangs", true, false}};
  for (const Case& c : cases) {
    sdk.restart();
    LudexCache::SetDeviceKey("dk", true);
    sdk.start();
    // Clears what the start queued, so that the time and the leftovers measured below belong to
    // the session.
    ASSERT_TRUE(sdk.runUntilDrained()) << c.name;
    service.respond([&](const FakeService::Received& r) {
      FakeService::Reply reply;
      reply.silent = c.silent;
      if (r.body.find("\"start\"") != std::string::npos) {
        reply.body = R"({"error":false,"session_id":5})";
      }
      return reply;
    });
    Session::Start();
    sdk.play(3);
    // Quitting runs no frames, so the test clock stands still and only real time can show how long
    // it blocks.
    const auto began = std::chrono::steady_clock::now();
    sdk.quit();
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_LT(took, 1.5) << c.name;
    size_t stops = 0;
    for (const auto& r : service.received()) {
      stops += r.body.find("\"stop\"") != std::string::npos ? 1 : 0;
    }
    if (c.delivered) {
      EXPECT_EQ(stops, 1u) << c.name << ": sent before the process ends";
    }
    // Checks both directions: an answered stop leaves nothing behind, and an unanswered one must
    // still be pending.
    EXPECT_EQ(LudexNetwork::PendingRequests() == 0, c.delivered)
        << c.name << ": what is left waits in the queue for the next start";
    // Back to the default replies, since the next round has to drain its start before it sets its
    // own handler.
    service.respond({});
  }
}

TEST(LudexLogTest, LevelLetsThroughWhatIsAtOrBelowIt) {
  struct Case {
    LudexLogLevel level;
    size_t errors, warnings, infos;
  };
  const Case cases[] = {{LudexLogLevel::Off, 0, 0, 0},
                        {LudexLogLevel::Error, 1, 0, 0},
                        {LudexLogLevel::Warn, 1, 1, 0},
                        {LudexLogLevel::All, 1, 1, 1}};
  LudexLog log("Market Button");
  for (const Case& c : cases) {
    LudexLog::SetLogLevel(c.level);
    // A new capture per level, so the counts start at zero each time.
    engine::LogCapture capture;
    log.Error("e");
    log.Warn("w");
    log.Info("i");
    EXPECT_EQ(capture.count(engine::LogLevel::Error), c.errors);
    EXPECT_EQ(capture.count(engine::LogLevel::Warning), c.warnings);
    EXPECT_EQ(capture.count(engine::LogLevel::Info), c.infos);
    if (c.infos) {
      EXPECT_TRUE(capture.contains("[Market Button] i"));
    }
  }
  LudexLog::SetLogLevel();
}

TEST(LudexLogTest, AnEmbeddingGameReceivesTheLinesThroughItsCallback) {
  LudexLog log("Ludex");
  LudexLog::SetLogLevel(LudexLogLevel::Warn);
  std::vector<std::pair<LudexLogLevel, std::string>> lines;
  LudexLog::SetLogCallback([&](LudexLogLevel level, std::string_view line) {
    // The line arrives as a view, so it is copied to outlive the call.
    lines.emplace_back(level, std::string(line));
  });
  engine::LogCapture capture;
  log.Error("e");
  log.Warn("w");
  log.Info("i");
  LudexLog::SetLogCallback(nullptr);
  // With the callback gone this goes to the engine's log again. It is the single error captured
  // there, which shows that the callback takes the place of that log. The info line reaches
  // neither, as the level filters first.
  log.Error("back");
  LudexLog::SetLogLevel();
  const std::vector<std::pair<LudexLogLevel, std::string>> expected = {
      {LudexLogLevel::Error, "[Ludex] e"}, {LudexLogLevel::Warn, "[Ludex] w"}};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(capture.count(engine::LogLevel::Error), 1u) << "only after the callback was removed";
  EXPECT_EQ(capture.count(engine::LogLevel::Warning), 0u);
}

TEST_F(EntryTest, KeyFilesAreTheOwnersOnlyAndTheDeviceKeyIsMaskedInTheLog) {
  const std::string key = "5f0c2a9e8b7d4c1fa3e6b9d2c7f4a1e8";
  // A cache left readable by an earlier version is made private.
  ASSERT_TRUE(
      engine::files().writeText(LudexCache::cacheFileName, LudexCache::encode(CacheData{})));
  // Makes the setter load the file just written, so its save replaces an existing file and does
  // not create one.
  LudexCache::Unload();
  LudexCache::SetDeviceKey(key, true);
  engine::LogCapture log;
  sdk.start();
  Session::Start();
  sdk.play(2);
  // All three files must exist before their modes are read, so the queue is saved explicitly and
  // the writes are flushed.
  LudexNetwork::SaveQueue();
  engine::files().flush();
  for (const char* name : {LudexCache::cacheFileName, LudexNetwork::FILENAME_DATABASE,
                           LudexNetwork::FILENAME_JOURNAL}) {
    // The word struct is needed because a function of the same name hides the type.
    struct stat info {};
    ASSERT_EQ(stat((sdk.dataDir() / name).c_str(), &info), 0) << name;
    // The mode also holds the file type; the mask keeps the nine permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
  // The log may show the first four characters of the key, here 5f0c, but not the whole.
  EXPECT_TRUE(log.contains("Inititalized as 5f0c"));
  EXPECT_FALSE(log.contains(key));
}

// A transport of the embedding game's own: it answers every request at once.
class AnsweringTransport : public LudexTransport {
 public:
  std::vector<std::pair<std::string, LudexTransport::Headers>> posted;
  std::shared_ptr<engine::HttpRequest> post(const std::string& url, const Headers& headers,
                                            const std::string&, double) override {
    posted.emplace_back(url, headers);
    // The request is finished before it is returned, so the SDK finds it done at once and
    // waitFor() has nothing to wait for.
    auto request = std::make_shared<engine::HttpRequest>(url);
    request->finish(200, url.find("/session") != std::string::npos
                             ? R"({"error":false,"session_id":3})"
                             : R"({"error":false})");
    return request;
  }
  bool waitFor(const engine::HttpRequest& request, double) override { return request.done(); }
};

TEST_F(EntryTest, ARequestsTransportCanBeReplaced) {
  auto transport = std::make_shared<AnsweringTransport>();
  LudexTransport::install(transport);
  LudexCache::SetDeviceKey("dk", true);
  sdk.start();
  Event::Log("tap");
  const bool drained = sdk.runUntilDrained();
  // Comes before the assertion, which leaves the test when it fails and would let this transport
  // stay installed for the tests that follow.
  LudexTransport::install(nullptr);
  ASSERT_TRUE(drained);
  EXPECT_TRUE(service.received().empty()) << "nothing went through the engine's client";
  size_t keyed = 0;
  for (const auto& [url, headers] : transport->posted) {
    for (const auto& [name, value] : headers) keyed += name == "Idempotency-Key" ? 1 : 0;
  }
  EXPECT_GE(transport->posted.size(), 3u);  // the sync, "lx-inititalize", "lx-system", "tap"
  // With three queued events and the sync, four requests are posted and three of them have a key.
  EXPECT_EQ(keyed, transport->posted.size() - 1) << "every queued request carries its key";
}

TEST(LudexSettingsTest, ReadsEnumerationsByNameOrNumberAndOverridesWin) {
  // One choice is given by name and one by number, where 0 reads as Never. The size object names
  // only a width, so the height keeps its 800.
  const auto settings = LudexSettings::parse(
      R"({"appKey":"k","appSecret":"s","createMarketOn":"OnButtonEnable","destroyMarketOn":0,)"
      R"("loggerOutputLevel":"Warn","macosWindowSizePortrait":{"width":500}})");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->createMarketOn, CreateMarket::OnButtonEnable);
  EXPECT_EQ(settings->destroyMarketOn, DestroyMarket::Never);
  EXPECT_EQ(settings->loggerOutputLevel, LudexLogLevel::Warn);
  EXPECT_EQ(settings->macosWindowSizePortrait.width, 500);
  EXPECT_EQ(settings->macosWindowSizePortrait.height, 800);
  EXPECT_EQ(settings->host, LudexSettings::DEFAULT_HOST);

  setenv("LUDEX_APP_SECRET", "from-env", 1);
  setenv("LUDEX_HOST", "http://env:1", 1);
  // Covers both flag forms, with a space and with an equals sign, and a foreign flag that is
  // passed over. The host is set twice: the flag wins over the environment, and its trailing slash
  // is dropped. The secret comes from the environment alone.
  const auto overrides = LudexOverrides::fromCommandLine(
      {"--frames", "3", "--ludex-key", "flag-key", "--ludex-host=http://flag:2/"});
  // Unset before any check, so the variables cannot reach later tests; the overrides hold their
  // own values by now.
  unsetenv("LUDEX_APP_SECRET");
  unsetenv("LUDEX_HOST");
  settings->applyOverrides(overrides);
  EXPECT_EQ(settings->appKey, "flag-key");
  EXPECT_EQ(settings->appSecret, "from-env");
  EXPECT_EQ(settings->host, "http://flag:2");
  // The runtime keeps the same flags by name.
  const auto kept = LudexOverrides::fromFlags({{"ludex-secret", "kept"}, {"scene", "Farm"}});
  EXPECT_EQ(kept.appSecret, "kept");
  EXPECT_FALSE(kept.host);

  std::string error;
  EXPECT_FALSE(LudexSettings::parse("[1]", &error));
  // Unlike a wrong top-level type, which yields no settings, unknown values fall back to defaults:
  // "Sometimes" becomes OnButtonClicked, 7 OnClose and -1 Error. The error text still names the
  // odd value although parsing succeeded.
  const auto odd = LudexSettings::parse(
      R"({"createMarketOn":"Sometimes","destroyMarketOn":7,"loggerOutputLevel":-1})", &error);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->createMarketOn, CreateMarket::OnButtonClicked);
  EXPECT_EQ(odd->destroyMarketOn, DestroyMarket::OnClose);
  EXPECT_EQ(odd->loggerOutputLevel, LudexLogLevel::Error);
  EXPECT_NE(error.find("Sometimes"), std::string::npos);
}

// Ties the test kit's constants to the settings asset, so that changing one without the other
// fails here.
TEST(LudexSettingsTest, TheRepositorysSettingsHoldTheDevelopmentApplication) {
  const auto settings = LudexSettings::loadAsset(LudexSettings::RESOURCE_ID);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->appKey, testkit::kAppKey);
  EXPECT_EQ(settings->appSecret, testkit::kAppSecret);
  EXPECT_EQ(settings->createMarketOn, CreateMarket::OnButtonClicked);
  EXPECT_EQ(settings->destroyMarketOn, DestroyMarket::OnClose);
  EXPECT_EQ(settings->loggerOutputLevel, LudexLogLevel::Error);
}

}  // namespace
}  // namespace ludex
