#pragma once

#include <memory>

#include "engine/scene/World.h"
#include "engine/time/TestClock.h"
#include "engine/time/TimeSpan.h"
#include "engine/util/LogCapture.h"
#include "support/TempFolder.h"

namespace testing_support {

// A headless world for tests: a temporary data folder with its preference store and files, a test
// wall clock, captured log lines, and frames stepped at a fixed frame time.
class TestWorld {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  TestWorld();
  ~TestWorld();

  engine::World& world() { return *world_; }
  engine::TestClock& clock() { return *clock_; }
  engine::LogCapture& log() { return log_; }
  const std::filesystem::path& dataFolder() const { return folder_.path(); }

  void step(int frames = 1, float frameTime = kFrameTime);
  // Steps frames until at least `seconds` of game time passed.
  void run(float seconds, float frameTime = kFrameTime);
  void advanceClock(engine::TimeSpan span) { clock_->advance(span); }
  // Focus changes arrive in the next frame, as from the platform.
  void focus(bool focused);
  void quit() { world_->sendQuit(); }
  // Throws away the world and builds a fresh one on the same data folder (a restart).
  void restart();

 private:
  TempFolder folder_;
  std::shared_ptr<engine::TestClock> clock_;
  engine::LogCapture log_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
