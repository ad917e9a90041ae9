#pragma once

// A world on the shipped content for the game's fuzz targets: the source tree's assets, a
// throw-away data folder, no log output and a wall clock that stands still, so that two saves of
// one input agree (an egg's record holds the minute of the save).

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ResourceStore.h"
#include "engine/scene/World.h"
#include "engine/storage/FileStore.h"
#include "engine/time/Clock.h"
#include "engine/time/TestClock.h"
#include "engine/util/Log.h"

namespace pondaro::fuzz {

inline engine::World& gameWorld() {
  static engine::World* world = [] {
    engine::log::setStderr(false);
    // Half a minute past a whole one: a moment a tick before it lies in the same minute.
    auto clock = std::make_shared<engine::TestClock>();
    clock->advance(engine::TimeSpan::fromSeconds(30));
    engine::setWallClock(clock);
    std::string dir = (std::filesystem::temp_directory_path() / "pondaro-fuzz-XXXXXX").string();
    engine::setFiles(std::make_unique<engine::FileStore>(mkdtemp(dir.data())));
    const std::filesystem::path assets = std::filesystem::path(PONDARO_SOURCE_DIR) / "assets";
    engine::ResourceStore::setDefaultRoot(assets);
    engine::AssetLibrary::setCurrent(
        std::make_shared<engine::AssetLibrary>(engine::ResourceStore(assets)));
    return new engine::World;
  }();
  return *world;
}

}  // namespace pondaro::fuzz
