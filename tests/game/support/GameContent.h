#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameManager.h"
#include "game/farm/DropItemControl.h"
#include "game/screens/PopupClass.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace game_test {

// A content folder in a temporary directory whose library is the run's library while it lives;
// presentation assets (sounds, effects, sprites) are looked up in it too.
class GameContent {
 public:
  GameContent() {
    previous_ = engine::AssetLibrary::setCurrent(open());
    engine::ResourceStore::setDefaultRoot(folder_.path());
  }
  ~GameContent() {
    engine::ResourceStore::setDefaultRoot(std::nullopt);
    engine::AssetLibrary::setCurrent(previous_);
  }

  const std::filesystem::path& root() const { return folder_.path(); }
  void write(std::string_view relativePath, std::string_view text) const {
    const std::filesystem::path file = folder_.path() / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  engine::AssetLibrary& library() { return *library_; }
  std::shared_ptr<engine::AssetLibrary> shared() { return library_; }
  // A fresh library on the same folder, as in a new run: definitions load again.
  void reopen() { engine::AssetLibrary::setCurrent(open()); }
  // The shipped content, copied into the folder, as the run's library.
  void copyShipped() {
    std::filesystem::copy(std::filesystem::path(PONDARO_SOURCE_DIR) / "assets", folder_.path(),
                          std::filesystem::copy_options::recursive);
    reopen();
  }

 private:
  std::shared_ptr<engine::AssetLibrary> open() {
    library_ = std::make_shared<engine::AssetLibrary>(engine::ResourceStore(folder_.path()));
    return library_;
  }

  testing_support::TempFolder folder_;
  std::shared_ptr<engine::AssetLibrary> library_;
  std::shared_ptr<engine::AssetLibrary> previous_;
};

// A headless game run on a temporary content folder and data folder. The game's static state is
// reset for each test, as at the start of a process.
class GameTest : public ::testing::Test {
 protected:
  GameTest() { ResetStatics(); }
  ~GameTest() override { ResetStatics(); }

  static void ResetStatics() {
    using pondaro::GameManager;
    GameManager::state = GameManager::gamestate::Play;
    GameManager::prevState = GameManager::gamestate::Play;
    GameManager::waitPass = false;
    GameManager::offtime = 0;
    GameManager::dayStreak = 0;
    pondaro::DropItemControl::offDrops.clear();
    pondaro::PopupClass::pops.clear();
  }

  engine::World& world() { return tw.world(); }
  // Loads a scene of the content folder, as the game does at start-up.
  void LoadScene(const std::string& name) {
    engine::SceneManager::install(world(), content.shared());
    world().loadScene(name);
  }
  // Ends the run (quit, files flushed) and starts a new one on the same data and content.
  void Restart(const std::string& scene) {
    world().sendQuit();
    tw.restart();
    content.reopen();
    ResetStatics();
    LoadScene(scene);
  }
  std::string File(const std::string& name) {
    return engine::files().readText(name).value_or("<missing>");
  }
  std::string Pref(const std::string& key) { return engine::prefs().getString(key, "<missing>"); }

  GameContent content;
  testing_support::TestWorld tw;
};

}  // namespace game_test
