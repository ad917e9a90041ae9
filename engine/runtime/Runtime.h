#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Platform.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScriptDriver.h"

namespace engine {

class World;
class TestClock;

// Sets up the process (data folder, log file, preference store, files, clock, random seed), then
// runs the frame loop on a platform until quit, the frame limit or the end of a script.
class Runtime {
 public:
  struct Hooks {
    // Installs systems and loads the first scene; false ends the run with an error.
    std::function<bool(World&, const RuntimeOptions&)> start;
    // Script input (pointer, keys, text) for the input system.
    std::function<void(const ScriptCommand&)> input;
  };

  explicit Runtime(RuntimeOptions options);
  ~Runtime();

  void setPlatform(std::unique_ptr<Platform> platform) { platform_ = std::move(platform); }
  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  // Returns the process exit code.
  int run();

  // Why saved data cannot be written in this run's data folder (known after set-up), for the
  // game to tell the player.
  const std::optional<std::string>& saveProblem() const { return saveProblem_; }

  static constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
  static constexpr int kDefaultHeadlessFrames = 300;

 private:
  bool setUp();
  bool setUpScript();
  bool screenshotFolderExists() const;
  void loop(World& world);
  bool shutDown(World& world);
  bool takeScreenshot(const std::filesystem::path& file);

  RuntimeOptions options_;
  Hooks hooks_;
  std::unique_ptr<Platform> platform_;
  std::optional<ScriptDriver> script_;
  std::shared_ptr<TestClock> testClock_;
  std::optional<std::string> saveProblem_;
  bool quit_ = false;
  std::vector<std::string> screenshotsDue_;
};

}  // namespace engine
