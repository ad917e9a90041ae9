// The Ludex SDK's example integration: a minimal host loop that uses the SDK the way a game does.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include "apps/ludex-demo/DemoOptions.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStore.h"
#include "engine/ui/Text.h"
#include "engine/web/WebViewBackend.h"
#include "ludex/Event.h"
#include "ludex/Gift.h"
#include "ludex/Ludex.h"
#include "ludex/LudexDevice.h"
#include "ludex/LudexSettings.h"
#include "ludex/MarketButton.h"
#include "ludex/Session.h"
#include "sdk/core/LudexNetwork.h"
#include "sdk/screens/LudexUI.h"
#include "sdk/screens/LudexWebView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::milliseconds(16);

// The demo's own record of when it played: "start", "alive" and "stop" lines with Unix
// milliseconds, flushed at once so that a kill leaves the last one on disk.
class RunLog {
 public:
  explicit RunLog(const std::optional<std::string>& path) {
    if (path) out_.open(*path, std::ios::app);
  }
  void write(const char* what) {
    if (!out_) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    out_ << what << ' ' << ms << std::endl;
    last_ = Clock::now();
  }
  // An "alive" line at most every 200 ms while playing.
  void alive() {
    if (playing_ && Clock::now() - last_ >= std::chrono::milliseconds(200)) write("alive");
  }
  void start() {
    playing_ = true;
    write("start");
  }
  void stop() {
    write("stop");
    playing_ = false;
  }

 private:
  std::ofstream out_;
  bool playing_ = false;
  Clock::time_point last_{};
};

RunLog* runLog = nullptr;

// Runs frames in real time until the condition holds or the time is up; true when it held.
bool runFrames(engine::World& world, double seconds, const std::function<bool()>& done = {}) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  auto last = Clock::now();
  while (Clock::now() < end) {
    if (done && done()) return true;
    std::this_thread::sleep_for(kFrame);
    // The host loop progresses HTTP exchanges and the web views once per frame, as the
    // engine's runtime does.
    engine::HttpClient::instance().poll();
    engine::WebViewBackend::current().pump();
    const auto now = Clock::now();
    world.frame(std::chrono::duration<float>(now - last).count());
    last = now;
    if (runLog != nullptr) runLog->alive();
  }
  return done ? done() : true;
}

// Nothing left to send: every record done and none in flight.
bool queueDrained() {
  if (ludex::LudexNetwork::isWorking() > 0) return false;
  for (const auto& record : ludex::LudexNetwork::queue()) {
    if (record->status != ludex::ID_STATUS::DELETE) return false;
  }
  return true;
}

void useDataFolder(const std::optional<std::string>& dir) {
  engine::setDataFolder(
      engine::resolveDataFolder(dir ? std::optional<std::filesystem::path>(*dir) : std::nullopt));
  engine::setFiles(std::make_unique<engine::FileStore>(engine::dataFolder()));
}

void configureSdk(const ludex_demo::DemoOptions& options) {
  auto overrides = ludex::LudexOverrides::fromCommandLine(options.sdkArgs);
  if (options.host) overrides.host = *options.host;
  ludex::LudexSettings::setOverrides(overrides);
  ludex::LudexDevice::current().appName = "Ludex Demo";
  ludex::Ludex::logger();  // loads the settings and their log level first
  if (options.verbose) ludex::LudexLog::SetLogLevel(ludex::LudexLogLevel::All);
}

void redeem(engine::World& world, const std::string& token) {
  // The marketplace page hands tokens over this way; the game then asks for the next gift.
  ludex::Ludex::GiftEventListener(token);
  bool heard = false;
  const bool started = ludex::Gift::Next([&](const ludex::GiftListenerEvent& e) {
    heard = true;
    std::cout << "gift redeemed: " << e.giftName << " (index " << e.redeemIndex << ")\n";
  });
  if (!started) {
    std::cout << "no gift to redeem\n";
    return;
  }
  runFrames(world, 10, [] { return !ludex::Ludex::instance->gifts().giftHandle.running(); });
  if (!heard) std::cout << "gift not redeemed\n";
}

// A market button as a game puts one on its interface: counter, marker and coin parent.
ludex::MarketButton* marketButton(engine::World& world) {
  engine::GameObject* go = world.createObject("Market Button", nullptr, false);
  engine::GameObject* label = world.createObject("Coins", &go->transform());
  label->addComponent<engine::Text>();
  engine::GameObject* marker = world.createObject("Marker", &go->transform());
  engine::GameObject* coins = world.createObject("Coin Layer", &go->transform());
  auto* button = go->addComponent<ludex::MarketButton>();
  button->coinsTextObject = label;
  button->notificationsObject = marker;
  button->coinsGroupObject = coins;
  go->setActive(true);
  return button;
}

// Clicks an element of a view's page every half second until the condition holds.
bool clickUntil(engine::World& world, const std::shared_ptr<ludex::LudexWebView>& view,
                const std::string& id, const std::function<bool()>& done) {
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < end) {
    if (done()) return true;
    if (view)
      view->Evaluate("document.getElementById('" + id + "') && document.getElementById('" + id +
                     "').click();");
    runFrames(world, 0.5, done);
  }
  return done();
}

// Release of the market button, the set-up, and the page's back link.
bool visitMarket(engine::World& world) {
  ludex::MarketButton* button = marketButton(world);
  runFrames(world, 2, [&] { return button->gameObject().activeSelf(); });
  ludex::LudexUI::ShowMarket(button);
  std::cout << "market opened\n";
  if (!ludex::LudexUI::setupComplete) {
    if (!clickUntil(world, ludex::LudexUI::offlineWebview(), "legalAge",
                    [] { return ludex::LudexUI::setupComplete; })) {
      return false;
    }
    std::cout << "set-up complete\n";
  }
  const auto shown = [] {
    const auto& market = ludex::LudexUI::webview();
    return market && market->isVisible() && ludex::LudexUI::isLoaded;
  };
  if (!runFrames(world, 30, shown)) return false;
  std::cout << "marketplace shown\n";
  if (!clickUntil(world, ludex::LudexUI::webview(), "back", [] {
        const auto& market = ludex::LudexUI::webview();
        return !market || !market->isVisible();
      })) {
    return false;
  }
  std::cout << "market closed, wallet " << ludex::LudexUI::coins << "\n";
  return true;
}

int play(const ludex_demo::DemoOptions& options) {
  engine::World world;
  ludex::Ludex* sdk = ludex::Ludex::bootstrap(world);
  world.queueFocus(true);
  std::cout << "service " << ludex::Ludex::HOST << "\n";
  if (!runFrames(world, 10, [&] { return sdk->device().initialized; })) {
    std::cerr << "ludex-demo: could not initialise against " << ludex::Ludex::HOST << "\n";
    return 1;
  }
  std::cout << "initialised, wallet " << sdk->wallet().coins << "\n";
  if (options.market && !visitMarket(world)) {
    std::cerr << "ludex-demo: the marketplace did not open and close\n";
    return 3;
  }

  RunLog log(options.runLog);
  runLog = &log;
  ludex::Session::Start();
  log.start();
  std::cout << "playing " << options.seconds << " s\n";
  runFrames(world, options.seconds);
  ludex::Session::Checkpoint();
  ludex::EventData data;
  data.set("seconds", static_cast<int64_t>(options.seconds));
  data.set("name", "ludex-demo");
  ludex::Event::Log("demo_played", data);
  if (options.gift) redeem(world, *options.gift);
  ludex::Session::Stop();
  log.stop();
  std::cout << "session stopped, earned about " << sdk->wallet().pendingCoins << " coins\n";

  // What earlier runs left behind goes now as well, without waiting for the queue's pace.
  const bool drained = runFrames(world, 30, [] {
    ludex::Ludex::Flush(1.0);
    return queueDrained();
  });
  runLog = nullptr;
  world.sendQuit();
  engine::files().flush();
  std::cout << "Wallet has " << sdk->wallet().coins << " Ludex Coins\n";
  if (!drained) {
    std::cerr << "ludex-demo: requests still queued at quit (kept in the queue file):";
    for (const auto& record : ludex::LudexNetwork::queue()) {
      if (record->status == ludex::ID_STATUS::DELETE) continue;
      std::cerr << " " << record->tag << " " << record->rowId << " (status "
                << static_cast<int>(record->status) << ")";
    }
    std::cerr << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options =
      ludex_demo::DemoOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "ludex-demo: " << error << "\n" << ludex_demo::DemoOptions::usage();
    return 64;
  }
  if (options->help) {
    std::cout << ludex_demo::DemoOptions::usage();
    return 0;
  }
  useDataFolder(options->dataDir);
  configureSdk(*options);
  if (options->market) {
    engine::WebViewBackend::install(engine::WebViewBackend::choose(false));
    ludex::LudexUI::install();
  }
  return play(*options);
}
