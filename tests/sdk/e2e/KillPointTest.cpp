#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "engine/runtime/Time.h"
#include "ludex/LudexTransport.h"
#include "ludex/Session.h"
#include "sdk/DiskImage.h"
#include "sdk/InProcessService.h"
#include "sdk/LudexTestKit.h"

namespace ludex {
namespace {

using testkit::DiskImage;

// Kills at chosen moments: the SDK's files are taken as they stand on disk at that moment, the
// run is ended without a quit, and the next start finds those files. Whatever the moment, the
// service's books must settle: each session stored once and stopped, nothing left open.
class KillPointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.running());
    service.follow(&sdk.clock());
  }
  void TearDown() override {
    LudexTransport::install(nullptr);
    service.follow(nullptr);
  }
  Ludex* startAndInitialize() {
    Ludex* ludex = sdk.start();
    EXPECT_TRUE(sdk.runUntil([&] { return ludex->device().initialized; }));
    EXPECT_TRUE(sdk.runUntilDrained());
    return ludex;
  }
  // Ends the run as a kill would and starts again on the files of the image.
  Ludex* restartFrom(const DiskImage& image) {
    sdk.restart();
    image.restore(sdk.dataDir());
    return sdk.start();
  }
  // The service holds every session once and none open; the SDK holds none.
  void expectSettled(Ludex* ludex, size_t sessions, const std::string& moment) {
    ASSERT_TRUE(sdk.runUntilDrained()) << moment;
    EXPECT_TRUE(ludex->sessionTracker().sessions->empty()) << moment;
    const engine::Json state = service.state();
    EXPECT_EQ(state["sessions"].size(), sessions) << moment;
    for (const auto& s : state["sessions"]) {
      EXPECT_EQ(s["completed"], true) << moment << ": " << s.dump();
    }
  }

  testkit::InProcessService service;
  testkit::LudexWorld sdk{service.url()};
};

// Holds back the file store's writes before they are renamed into place, as a slow disk does,
// until released: the SDK's own files must not depend on them.
class HeldFileStoreWrites {
 public:
  HeldFileStoreWrites() {
    engine::FileStore::setBeforeRenameHook([this](const std::filesystem::path&) {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return free_; });
    });
  }
  ~HeldFileStoreWrites() {
    release();
    engine::files().flush();
    engine::FileStore::setBeforeRenameHook(nullptr);
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      free_ = true;
    }
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool free_ = false;
};

// Takes the image of the SDK's files at the moment the first request whose body holds the mark
// goes out, and whether that request was on disk then.
class ImageAtSend : public LudexTransport {
 public:
  ImageAtSend(std::filesystem::path folder, std::string mark)
      : inner_(LudexTransport::current()), folder_(std::move(folder)), mark_(std::move(mark)) {}

  std::shared_ptr<engine::HttpRequest> post(const std::string& url, const Headers& headers,
                                            const std::string& body,
                                            double timeoutSeconds) override {
    if (!image && body.find(mark_) != std::string::npos) {
      image = DiskImage::of(folder_);
      for (const auto& [name, value] : headers) {
        if (name == "Idempotency-Key") idempotencyKey = value;
      }
    }
    return inner_.post(url, headers, body, timeoutSeconds);
  }
  bool waitFor(const engine::HttpRequest& request, double maxSeconds) override {
    return inner_.waitFor(request, maxSeconds);
  }

  std::optional<DiskImage> image;
  std::string idempotencyKey;

 private:
  LudexTransport& inner_;
  std::filesystem::path folder_;
  std::string mark_;
};

TEST_F(KillPointTest, KilledRightAfterTheServiceGotTheStartTheNextRunStopsTheSession) {
  struct Case {
    const char* name;
    std::function<void()> send;
  };
  const Case cases[] = {
      {"the frame's sending pass",
       [&] {
         // Queued between frames just before a sending frame: that frame's pass sends it.
         while ((engine::Time::frameCount() + 1) % LudexNetwork::CHECK_INTERVAL != 0) sdk.frame();
         Session::Start();
         sdk.frame();
       }},
      {"a flush",
       [&] {
         Session::Start();
         Ludex::Flush(5);
       }},
  };
  size_t sessions = 0;
  for (const Case& c : cases) {
    startAndInitialize();
    auto transport = std::make_shared<ImageAtSend>(sdk.dataDir(), R"("type": "start")");
    LudexTransport::install(transport);
    c.send();
    ASSERT_TRUE(transport->image) << c.name << ": the start went out";
    ++sessions;
    ASSERT_TRUE(sdk.runUntil([&] { return service.state()["sessions"].size() == sessions; }))
        << c.name;
    LudexTransport::install(nullptr);
    const auto sent = transport->image->queued(transport->idempotencyKey);
    ASSERT_TRUE(sent) << c.name << ": the start was not on disk when it went out";
    bool sessionOnDisk = false;
    const CacheData cache = transport->image->cache();
    for (const auto& [key, session] : *cache.sessions) {
      sessionOnDisk = sessionOnDisk || (session && session->startRowId == sent->rowId);
    }
    EXPECT_TRUE(sessionOnDisk) << c.name << ": its session was not on disk when it went out";
    expectSettled(restartFrom(*transport->image), sessions, c.name);
    sdk.restart();
  }
}

TEST_F(KillPointTest, KilledAfterAFramesWritesWhateverTheFramesDidTheBooksSettle) {
  struct Case {
    const char* name;
    std::function<void(Ludex*)> reach;
  };
  const auto confirmed = [&](Ludex* ludex) {
    return sdk.runUntil([ludex] {
      const auto& session = ludex->sessionTracker().currentSessionObject;
      return session && session->session_id.has_value();
    });
  };
  const Case cases[] = {
      {"the start is queued",
       [&](Ludex*) {
         Session::Start();
         sdk.frame();
       }},
      {"the start is answered",
       [&](Ludex* ludex) {
         Session::Start();
         ASSERT_TRUE(confirmed(ludex));
       }},
      {"the stop waits for its start",
       [&](Ludex*) {
         LudexNetwork::Pause();
         Session::Start();
         sdk.play(3);
         Session::Stop();
         sdk.frame();
       }},
      {"the stop is queued",
       [&](Ludex* ludex) {
         Session::Start();
         ASSERT_TRUE(confirmed(ludex));
         sdk.play(3);
         Session::Stop();
         sdk.frame();
       }},
      {"the stop is answered",
       [&](Ludex* ludex) {
         Session::Start();
         ASSERT_TRUE(confirmed(ludex));
         sdk.play(3);
         Session::Stop();
         ASSERT_TRUE(sdk.runUntil([ludex] { return ludex->sessionTracker().sessions->empty(); }));
       }},
  };
  size_t sessions = 0;
  for (const Case& c : cases) {
    Ludex* ludex = startAndInitialize();
    std::optional<DiskImage> image;
    {
      HeldFileStoreWrites held;
      c.reach(ludex);
      LudexNetwork::WaitForWrites();  // the frame's writes are on disk, as after any frame
      image = DiskImage::of(sdk.dataDir());
    }
    // Each case plays one session, which reaches the service before or after the kill.
    expectSettled(restartFrom(*image), ++sessions, c.name);
    sdk.restart();
  }
}

// A run that stored the device key and was ended before it keyed its waiting requests: those
// requests go out with the cached key at the next start.
TEST_F(KillPointTest, RequestsQueuedBeforeTheKeyGoOutWithTheCachedKey) {
  const std::string key = startAndInitialize()->device().deviceKey;
  sdk.restart();
  LudexNetwork::SetTagParameters(Ludex::TAG_EVENT, nullptr, service.url() + "/api/sdk/1/events");
  LudexNetwork::QueueRequest(R"({"device_key":null,"event_name":"before_key","data":null})",
                             Ludex::TAG_EVENT, std::make_shared<LudexNetworkData>(), true);
  LudexNetwork::SaveQueue();
  sdk.restart();
  sdk.start();
  ASSERT_TRUE(sdk.runUntilDrained());
  const auto events = service.events("before_key");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["device_key"], key);
}

// The cache ran ahead of the queue: it names a start whose row id the queue on disk never
// issued, and the recovery of another session issues that row id again.
TEST_F(KillPointTest, ARowIdIssuedAgainIsNotTakenForTheRecordTheCacheNamed) {
  Ludex* ludex = startAndInitialize();
  Session::Start();
  ASSERT_TRUE(sdk.runUntil([ludex] {
    const auto& session = ludex->sessionTracker().currentSessionObject;
    return session && session->session_id.has_value();
  }));
  ASSERT_TRUE(sdk.runUntilDrained());
  sdk.restart();  // killed while the session ran: its recovery queues a stop
  auto lost = std::make_shared<SessionObject>();
  lost->key = "lost";
  lost->startRowId = LudexNetwork::requestId() + 1;
  lost->startTimeOs = LudexSessionTracker::GetOSTimeSeconds();
  lost->startTimestamp = LudexSessionTracker::Now();
  LudexCache::GetSessions()->set("lost", lost);
  LudexCache::SaveCache();
  LudexNetwork::WaitForWrites();
  sdk.restart();
  expectSettled(sdk.start(), 1, "recovered");
}

}  // namespace
}  // namespace ludex
