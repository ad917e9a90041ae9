/*
 * Points the engine's global stores, clock and random seed at test versions and then steps a World
 * on top of them. The globals are set before the world is built.
 */
#include "support/TestWorld.h"

#include "engine/runtime/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/util/Random.h"

namespace testing_support {

TestWorld::TestWorld() : clock_(std::make_shared<engine::TestClock>()) {
  engine::setDataFolder(folder_.path());
  engine::setPrefs(engine::Prefs::open(folder_.path() / "prefs.db"));
  engine::setFiles(std::make_unique<engine::FileStore>(folder_.path()));
  engine::setWallClock(clock_);
  engine::seedRandom(12345);
  world_ = std::make_unique<engine::World>();
}

TestWorld::~TestWorld() {
  // The world goes first, so files it still writes while closing are included in the flush.
  world_.reset();
  engine::files().flush();
  engine::setWallClock(nullptr);
}

void TestWorld::step(int frames, float frameTime) {
  for (int i = 0; i < frames; ++i) world_->frame(frameTime);
}

void TestWorld::run(float seconds, float frameTime) {
  // The small slack absorbs rounding: 60 frames of 1/60 s may sum to just under 1 s and would
  // otherwise cost a 61st frame.
  const double end = engine::Time::timeAsDouble() + seconds - 1e-6;
  while (engine::Time::timeAsDouble() < end) world_->frame(frameTime);
}

void TestWorld::focus(bool focused) { world_->queueFocus(focused); }

void TestWorld::restart() {
  // Clock and random state carry over; only the world and the preference store are renewed.
  world_.reset();
  engine::files().flush();
  engine::setPrefs(engine::Prefs::open(folder_.path() / "prefs.db"));
  world_ = std::make_unique<engine::World>();
}

}  // namespace testing_support
