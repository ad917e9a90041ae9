/*
 * Takes a run from set-up to its exit code. run() calls setUp, builds the World, lets the start
 * hook fill it, then hands it to loop and shutDown. Each pass of the loop pumps the platform, lets
 * the script act, polls HTTP, advances the world and presents the frame. The script's hooks talk
 * to the loop through quit_ and screenshotsDue_, which the loop reads after beforeFrame.
 */
#include "engine/runtime/Runtime.h"

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/TestClock.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/web/WebViewBackend.h"
#include "engine/web/WebViewFocus.h"

namespace engine {

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {}

Runtime::~Runtime() = default;

bool Runtime::setUp() {
  // The folder comes first because the log, the preferences and the file store all live in it.
  const std::filesystem::path data = resolveDataFolder(options_.dataDir);
  setDataFolder(data);
  log::openFile(data / "pondaro.log");
  setPrefs(Prefs::open(data / "prefs.db"));
  setFiles(std::make_unique<FileStore>(data));
  saveProblem_ = writeProblem(data);
  if (saveProblem_) {
    log::error("progress cannot be saved: " + *saveProblem_);
  } else {
    // Leftover temporaries are cleared only when the folder can be written.
    files().removeStaleTemporaries();
  }
  // Without a given seed the steady clock's tick count is used, so runs differ; a fixed seed
  // repeats the same random sequence.
  const uint64_t seed = options_.seed.value_or(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  seedRandom(seed);
  Application::setDeveloperRun(options_.dev);
  // A platform given through setPlatform before run() is kept.
  if (!platform_) platform_ = std::make_unique<HeadlessPlatform>();
  // With no window there is no quit event to wait for, so an open-ended headless run gets 300
  // frames, which is 5 seconds at 1/60 s each. An explicit limit or a script leaves the setting
  // alone.
  if (options_.headless && options_.frames < 0 && !options_.script) {
    options_.frames = kDefaultHeadlessFrames;
  }
  log::info("data folder " + data.string());
  return screenshotFolderExists() && setUpScript();
}

// A screenshot that cannot be written is known before the run, not after it.
bool Runtime::screenshotFolderExists() const {
  if (!options_.screenshot) return true;
  // A bare file name such as "shot.png" has an empty parent path and means the working directory.
  std::filesystem::path folder = options_.screenshot->parent_path();
  if (folder.empty()) folder = ".";
  // The error_code overload keeps a file system error from throwing; it then counts as a missing
  // folder.
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  log::error("cannot write the screenshot \"" + options_.screenshot->string() + "\": no folder \"" +
             folder.string() + "\"");
  return false;
}

bool Runtime::setUpScript() {
  if (!options_.script) return true;
  std::string error;
  script_ = ScriptDriver::load(options_.script->string(), error);
  if (!script_) {
    log::error(error);
    return false;
  }
  // A scripted session runs on a clock it can move.
  testClock_ = std::make_shared<TestClock>();
  testClock_->set(DateTime::now());
  setWallClock(testClock_);
  ScriptDriver::Hooks h;
  // The hooks capture this, so the Runtime must stay at its address while the script plays.
  // hooks_.input is looked up at each call and may be empty.
  h.input = [this](const ScriptCommand& c) {
    if (hooks_.input) hooks_.input(c);
  };
  h.focus = [](bool focused) {
    if (World* w = World::current()) w->queueFocus(focused);
  };
  h.clockAdvance = [this](double seconds) { testClock_->advance(TimeSpan::fromSeconds(seconds)); };
  h.clockSet = [this](const std::string& text) {
    auto t = DateTime::tryParse(text);
    if (!t) return false;
    testClock_->set(*t);
    return true;
  };
  // Only queued here: the script runs before the frame is drawn, and loop writes the file after
  // present().
  h.screenshot = [this](const std::string& file) { screenshotsDue_.push_back(file); };
  h.quit = [this] { quit_ = true; };
  script_->setHooks(std::move(h));
  return true;
}

bool Runtime::takeScreenshot(const std::filesystem::path& file) {
  if (platform_->saveScreenshot(file)) {
    log::info("screenshot " + file.string());
    return true;
  }
  log::error("no screenshot written to \"" + file.string() +
             "\": the file cannot be written or nothing is drawn");
  return false;
}

void Runtime::loop(World& world) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  int frames = 0;
  WebViewFocus focus;
  while (!quit_ && !Application::quitRequested()) {
    // Checked before the frame, so a limit of 0 draws nothing and a limit of 3 draws exactly
    // three.
    if (options_.frames >= 0 && frames >= options_.frames) break;
    if (script_ && script_->finished() && !options_.screenshot && options_.frames < 0) break;
    PlatformEvents events;
    platform_->pump(events);
    if (events.quit) break;
    WebViewBackend& webViews = WebViewBackend::current();
    webViews.pump();
    // Reads the time since the last frame without moving `last`, so the dt taken further down
    // still covers the whole frame.
    const float focusDt = platform_->headless()
                              ? kHeadlessFrameTime
                              : std::chrono::duration<float>(clock::now() - last).count();
    for (bool f : focus.filter(events.focus, focusDt, webViews.hasFocus())) world.queueFocus(f);
    if (script_) script_->beforeFrame(Time::timeAsDouble());
    if (quit_) {
      // A screenshot asked for right before quit shows the last drawn frame.
      for (const std::string& f : screenshotsDue_) takeScreenshot(f);
      screenshotsDue_.clear();
      break;
    }
    HttpClient::instance().poll();
    float dt = kHeadlessFrameTime;
    if (!platform_->headless()) {
      const auto now = clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    world.frame(dt);
    platform_->present();
    // Taken after present(), so the picture shows the frame in which the script asked for it.
    for (const std::string& f : screenshotsDue_) takeScreenshot(f);
    screenshotsDue_.clear();
    ++frames;
  }
}

// The world hears of the quit first, so what its components write in response is still covered by
// the flush at the end. A failed final screenshot makes the result false, and run() turns that
// into exit code 1.
bool Runtime::shutDown(World& world) {
  world.sendQuit();
  // Give exchanges that quit queued no wait; the queue files keep them for the next run.
  HttpClient::instance().cancelAll();
  const bool shot = !options_.screenshot || takeScreenshot(*options_.screenshot);
  files().flush();
  log::info("quit");
  return shot;
}

int Runtime::run() {
  if (!setUp()) return 1;
  int code = 0;
  {
    // The inner scope destroys the world before the log file is closed, so teardown can still
    // write to the log.
    World world;
    // A missing start hook counts as success; one that returns false skips both loop and shutDown.
    if (hooks_.start && !hooks_.start(world, options_)) {
      log::error("start-up failed");
      code = 1;
    } else {
      world.queueFocus(true);  // focus is delivered once right after start-up
      loop(world);
      if (!shutDown(world)) code = 1;
    }
  }
  log::closeFile();
  return code;
}

}  // namespace engine
