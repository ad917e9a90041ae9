#pragma once

// Shared fixtures of the SDK tests: a world driven at a fixed frame time with a test clock, a
// temporary data folder, and a reset of the SDK's process-wide state between tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/FileStore.h"
#include "engine/time/Clock.h"
#include "engine/time/TestClock.h"
#include "engine/util/LogCapture.h"
#include "ludex/Ludex.h"
#include "ludex/LudexDevice.h"
#include "ludex/LudexLog.h"
#include "ludex/LudexScreens.h"
#include "ludex/LudexSettings.h"
#include "sdk/core/LudexCache.h"
#include "sdk/core/LudexNetwork.h"

namespace ludex::testkit {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr const char* kAppKey = "pondaro-dev";
inline constexpr const char* kAppSecret = "b720c6fc5cbb678e853807b78eaf783c44e947b9";
// Nothing listens here: requests to it fail at once.
inline constexpr const char* kDeadHost = "http://127.0.0.1:9";

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludex-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Forgets everything the SDK keeps per process, as a new start of the application would.
inline void resetSdkState() {
  LudexNetwork::Reset();
  LudexCache::Unload();
  Ludex::instance = nullptr;
  Ludex::preserveSession = false;
  Ludex::inEditor = false;
  LudexScreens::install(nullptr);
  LudexDevice::setDeepLinkListener(nullptr);
  LudexDevice& device = LudexDevice::current();
  device.model = "Test Model";
  device.os = "Test OS 1.0";
  device.appName = "Pondaro";
  device.language = "en";
  device.country = "US";
  device.launchUrl.clear();
}

// Screens that record what the core asks of them (the real ones are another layer's).
class RecordingScreens : public LudexScreens {
 public:
  struct MagicCall {
    std::string magicData;
    std::string signature;
  };
  std::vector<float> coins;
  std::vector<bool> buttonsActive;
  std::vector<std::vector<std::string>> countries;
  std::vector<int> notifications;
  std::vector<MagicCall> magicLogins;
  std::vector<std::string> deviceKeys;
  bool initialized = false;
  bool marketViewExists = true;

  void Initialize(const InitializeUIOptions&) override { initialized = true; }
  void SetDeviceKey(const std::string& key, bool, bool) override { deviceKeys.push_back(key); }
  void SetCoins(float newCoins, bool, bool) override { coins.push_back(newCoins); }
  void SetNotifications(int n) override { notifications.push_back(n); }
  void SetCompanyData(const std::string&, const std::string&) override {}
  void SetCountries(const std::vector<std::string>& codes) override { countries.push_back(codes); }
  void DestroyActive() override {}
  bool MagicLogin(const std::string& magicData, const std::string& signature,
                  std::string& failure) override {
    if (!initialized || !marketViewExists) {
      failure = "the market view does not exist";
      return false;
    }
    magicLogins.push_back({magicData, signature});
    return true;
  }
  void SetButtonsActive(bool active) override { buttonsActive.push_back(active); }
  void AdvanceTransitions(float) override {}
};

// A world with the SDK, a temporary data folder and a test clock. Frames are a fixed 1/60 s on
// both the play-time clock and the wall clock.
class LudexWorld {
 public:
  // The data folder is a new temporary one unless one is given (another process's, say).
  explicit LudexWorld(std::string host = kDeadHost, std::filesystem::path folder = {})
      : host_(std::move(host)), folder_(folder.empty() ? dir_.path() : std::move(folder)) {
    clock_ = std::make_shared<engine::TestClock>();
    previousClock_ = engine::currentWallClock();
    engine::setWallClock(clock_);
    engine::setFiles(std::make_unique<engine::FileStore>(folder_));
    useHost(host_);
    LudexLog loadsTheSettingsLevel("Test");
    LudexLog::SetLogLevel(LudexLogLevel::All);
    newProcess();
  }
  ~LudexWorld() {
    world_.reset();
    engine::HttpClient::instance().cancelAll();
    engine::files().flush();
    resetSdkState();
    engine::setFiles(nullptr);
    engine::setWallClock(previousClock_);
    LudexNetwork::SetRequestTimeout(LudexNetwork::REQUEST_TIMEOUT_SECONDS);
  }
  LudexWorld(const LudexWorld&) = delete;
  LudexWorld& operator=(const LudexWorld&) = delete;

  static void useHost(const std::string& host) {
    LudexOverrides overrides;
    overrides.host = host;
    LudexSettings::setOverrides(overrides);
  }

  // Later starts of this world use this service address.
  void setHost(std::string host) {
    host_ = std::move(host);
    useHost(host_);
  }

  engine::World& world() { return *world_; }
  engine::TestClock& clock() { return *clock_; }
  const std::filesystem::path& dataDir() const { return folder_; }
  Ludex* sdk() const { return Ludex::instance.get(); }

  // Creates the SDK as the runtime does before the first scene, and gains focus.
  Ludex* start() {
    Ludex* ludex = Ludex::bootstrap(*world_);
    world_->queueFocus(true);
    frame();
    return ludex;
  }

  // One frame as the runtime runs it: exchanges progressed, then the world.
  void frame() {
    engine::HttpClient::instance().poll();
    clock_->advance(engine::TimeSpan::fromSeconds(kFrame));
    world_->frame(kFrame);
  }
  // While an exchange is under way each frame waits a little, so that answers arrive within
  // a few frames, as they do when frames take real time.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (engine::HttpClient::instance().activeCount() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      frame();
    }
  }
  // Plays the given seconds of frames on both clocks.
  void play(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  // Runs frames until the condition holds, waiting for the network between frames; false when
  // it did not hold within the real time allowed.
  bool runUntil(const std::function<bool()>& condition, double maxSeconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      if (engine::HttpClient::instance().activeCount() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      frame();
    }
    return true;
  }
  // Every queued record done and nothing in flight.
  bool drained() const {
    if (LudexNetwork::isWorking() > 0) return false;
    for (const auto& r : LudexNetwork::queue()) {
      if (r->status != ID_STATUS::DELETE) return false;
    }
    return true;
  }
  bool runUntilDrained(double maxSeconds = 20) {
    return runUntil([this] { return drained(); }, maxSeconds);
  }

  // Ends this run as a kill would (no quit), keeps the files, and starts a fresh process state
  // with a new world on the same data folder.
  void restart() {
    world_.reset();
    engine::HttpClient::instance().cancelAll();
    engine::files().flush();
    resetSdkState();
    newProcess();
  }
  // Ends this run with the application's quit.
  void quit() {
    world_->sendQuit();
    engine::files().flush();
  }

 private:
  void newProcess() {
    resetSdkState();
    useHost(host_);
    engine::Time::reset();
    world_ = std::make_unique<engine::World>();
  }

  TempDir dir_;
  std::string host_;
  std::filesystem::path folder_;
  std::shared_ptr<engine::TestClock> clock_;
  std::shared_ptr<engine::WallClock> previousClock_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace ludex::testkit
