/*
 * Building a Farm first points the engine's data folder, preferences, files and asset library at a
 * temporary folder and the default content, then creates the world, its managers and the field,
 * and fills it. The constructor ends with warm-up frames, after which a benchmark advances the
 * world through Frame or works on it directly. The destructor takes the world down and deletes the
 * folder.
 */
#pragma once

// A headless farm for benchmarks: the shipped crop plot, drop and duck templates, plots on a grid
// in a repeating mix of states, drops scattered between them (a third of them droppings) and ducks.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/AssetLibrary.h"
#include "engine/content/AssetRef.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"
#include "engine/util/Log.h"
#include "game/core/AudioPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/farm/CropControl.h"
#include "game/farm/DropItemControl.h"
#include "game/persistence/InventoryList.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/StoreObjControl.h"
#include "game/persistence/TimeManager.h"
#include "game/persistence/UserManager.h"
#include "game/tutorial/TutorialManager.h"

namespace bench_farm {

constexpr float kFrame = 1.0f / 60.0f;
// At 1/60 s a frame, this is half a second of game time, run before the constructor returns.
constexpr int kWarmFrames = 30;

class Farm {
 public:
  Farm(int plots, int drops, int ducks, bool draw) {
    engine::log::setStderr(false);
    // The process id keeps parallel runs apart. Farms with the same plot count in one process get
    // the same path, so they must not be alive together.
    root_ = std::filesystem::temp_directory_path() /
            ("pondaro-farm-bench-" + std::to_string(getpid()) + "-" + std::to_string(plots));
    std::filesystem::create_directories(root_);
    // Storage is redirected before the world exists, so that the managers created below find the
    // temporary folder in place.
    engine::setDataFolder(root_);
    engine::setPrefs(engine::Prefs::open(root_ / "prefs.db"));
    engine::setFiles(std::make_unique<engine::FileStore>(root_));
    library_ = std::make_shared<engine::AssetLibrary>(
        engine::ResourceStore(engine::ResourceStore::defaultRoot()));
    engine::AssetLibrary::setCurrent(library_);
    world_ = std::make_unique<engine::World>();
    // Without draw no render system is added, and frame times leave out the cost of rendering.
    if (draw) {
      world_->addSystem(
          std::make_shared<engine::RenderSystem>(std::make_shared<engine::NullRenderBackend>()));
    }
    // Fill and Herd go through GameManager::main, and Fill also asks InventoryManager for items,
    // so the managers have to come first.
    Managers();
    engine::GameObject* camera = world_->createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
    engine::GameObject* holder = world_->createObject("CropField");
    holder->addComponent<pondaro::StoreObjControl>();
    world_->frame(kFrame);
    Fill(holder->transform(), plots, drops);
    Herd(holder->transform(), ducks);
    for (int k = 0; k < kWarmFrames; ++k) world_->frame(kFrame);
  }
  ~Farm() {
    // The world goes first, so that anything its objects write while being destroyed is still
    // covered by the flush. The flush comes before the removal, so that no pending write is left
    // for a deleted folder. Passing ec keeps a failed removal from throwing out of the destructor.
    world_.reset();
    engine::files().flush();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Frame() { world_->frame(kFrame); }
  engine::World& world() { return *world_; }

 private:
  void Managers() {
    // Created inactive, so that the tutorial flag and the inventory list are set before
    // setActive(true) brings the managers to life together.
    engine::GameObject* managers = world_->createObject("Managers", nullptr, false);
    managers->addComponent<pondaro::EventManager>();
    managers->addComponent<pondaro::TimeManager>();
    managers->addComponent<pondaro::UserManager>();
    managers->addComponent<pondaro::TutorialManager>()->tutorialFinished = true;
    managers->addComponent<pondaro::GameManager>();
    managers->addComponent<pondaro::InventoryManager>()->inventoryList =
        engine::AssetRef<pondaro::InventoryList>("Items/InventoryList");
    managers->addComponent<pondaro::AudioPlayer>();
    managers->addComponent<pondaro::ParticleManager>();
    managers->setActive(true);
  }

  // Plots on a grid in a repeating mix of states; drops scattered between them.
  void Fill(engine::Transform& holder, int plots, int drops) {
    using states = pondaro::CropControl::states;
    // The crop id and growth repeat every three plots and the states every six, so a state keeps
    // the same pairing across the farm: plots 2 and 8 are both crop with id 3 and growth 2.
    // Changing the length of the mix changes these pairings.
    constexpr states kMix[] = {states::grass, states::plow,    states::crop,
                               states::damp,  states::harvest, states::dirt};
    pondaro::GameManager& game = *pondaro::GameManager::main;
    const engine::GameObject* crop = game.GetSpawn("Crop");
    // Rows run downward, 50 plots wide: plot 120 stands at (20, -2).
    const int columns = 50;
    for (int k = 0; k < plots; ++k) {
      const engine::Vec3 at{static_cast<float>(k % columns), -static_cast<float>(k / columns), 0};
      auto* plot = game.SpawnObj(crop, &holder, at)->getComponent<pondaro::CropControl>();
      plot->state = kMix[k % 6];
      plot->cropId = 1 + k % 3;
      plot->growth = k % 3;
    }
    pondaro::ItemObj* carrot = pondaro::InventoryManager::ReturnItem("Carrot", false);
    pondaro::ItemObj* poop = pondaro::InventoryManager::ReturnItem("Poop", false);
    for (int k = 0; k < drops; ++k) {
      // Drops sit half a unit off the grid, with their rows four plot rows apart: drop 75 is a
      // dropping at (25.5, -4.5).
      const bool dropping = k % 3 == 0;
      const engine::Vec3 at{static_cast<float>(k % columns) + 0.5f,
                            -static_cast<float>((k / columns) * 4) - 0.5f, 0};
      pondaro::DropItemControl::SpawnDrop(dropping ? poop : carrot, dropping ? "Poop" : "DropItem",
                                          &holder, at);
    }
  }

  // Ducks among the plots, where they find drops and growing crops to eat.
  void Herd(engine::Transform& holder, int ducks) {
    pondaro::GameManager& game = *pondaro::GameManager::main;
    const engine::GameObject* duck = game.GetSpawn("Duck");
    // Ducks stand two units apart, so 25 of them span the 50 columns of plots. Duck 30 is the
    // sixth of the second row, at (10.5, -12.5).
    const int columns = 25;
    for (int k = 0; k < ducks; ++k) {
      // 25 ducks to each block of 500 plots (ten rows), so each quarter of the large farm has as
      // many as the small one.
      const engine::Vec3 at{static_cast<float>((k % columns) * 2) + 0.5f,
                            -static_cast<float>((k / columns) * 10) - 2.5f, 0};
      game.SpawnObj(duck, &holder, at);
    }
  }

  std::filesystem::path root_;
  std::shared_ptr<engine::AssetLibrary> library_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace bench_farm
