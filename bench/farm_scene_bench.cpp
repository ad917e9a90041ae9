// The shipped farm scene (Scenes/Farm) with many crop plots spread inside the farm's bounds: the
// game's logic alone (no renderer) for 2,000 and for 8,000 plots, the whole frame drawn by the
// offscreen software renderer, and a cold start (a new world loading the saved farm) to its first
// frame. Counters: "median_ms" per frame, "per_plot_us" (logic per plot) for the 4x farm's cost
// over the 1x farm's, "items" the draw requests of a frame (what the camera sees).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/content/SceneManager.h"
#include "engine/platform/PresentationPlatform.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/persistence/FarmManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A data folder of its own for the run; `fresh` empties it first, so that a repetition does not
// load the farm an earlier one saved.
const std::filesystem::path& dataRoot(bool fresh = false) {
  static const std::filesystem::path root = [] {
    engine::log::setStderr(false);
    engine::Screen::setSize(540, 960);
    return std::filesystem::temp_directory_path() /
           ("pondaro-farm-scene-bench-" + std::to_string(getpid()));
  }();
  static bool ready = false;
  if (ready && !fresh) return root;
  if (ready) engine::files().flush();
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  engine::setDataFolder(root);
  engine::setPrefs(engine::Prefs::open(root / "prefs.db"));
  // A farm this large belongs to a player past the tutorial: no lesson overlay over the frame.
  engine::prefs().setInt("TutorialFinished", 1);
  engine::setFiles(std::make_unique<engine::FileStore>(root));
  ready = true;
  return root;
}

// The farm scene with `plots` crop plots in a grid over the farm's ground (16 x 30 units), or
// over `spread` times its width and height: a larger farm, at the same density.
struct Farm {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

  Farm(int plots, std::shared_ptr<engine::RenderBackend> backend, float spread = 1) {
    dataRoot();
    if (backend) engine::installPresentation(*world, std::move(backend));
    engine::SceneManager::install(*world);
    world->loadScene("Farm");
    world->frame(kFrame);
    pondaro::GameManager* gm = pondaro::GameManager::main.get();
    engine::GameObject* field = world->find("FarmData/CropField");
    if (gm == nullptr || field == nullptr) return;
    const engine::GameObject* plot = gm->GetSpawn("Crop");
    const int columns = static_cast<int>(std::sqrt(plots * 16.0f / 30.0f)) + 1;
    const int rows = (plots + columns - 1) / columns;
    for (int k = 0; k < plots; ++k) {
      const float x =
          spread * (-7.5f + 15.0f * static_cast<float>(k % columns) / static_cast<float>(columns));
      const float y =
          spread * (-14.0f + 28.0f * static_cast<float>(k / columns) / static_cast<float>(rows));
      gm->SpawnObj(plot, &field->transform(), {x, y, 0});
    }
    for (int i = 0; i < 3; ++i) world->frame(kFrame);
  }
  void save() { pondaro::EventManager::main->SaveData(); }
};

// range(0): plots; range(1): spread of the grid in tenths.
void BM_FarmLogic(benchmark::State& state) {
  const int plots = static_cast<int>(state.range(0));
  Farm farm(plots, nullptr, static_cast<float>(state.range(1)) / 10);
  std::vector<double> times;
  for (auto _ : state) {
    const double s = bench_timing::seconds([&] { farm.world->frame(kFrame); });
    state.SetIterationTime(s);
    times.push_back(s);
  }
  state.counters["objects"] = static_cast<double>(farm.world->objectCount());
  state.counters["median_ms"] = bench_timing::median(times) * 1e3;
  state.counters["per_plot_us"] = bench_timing::median(times) * 1e6 / plots;
}

// 2,000 plots in the bounds; 4x the farm (twice as wide and tall); 8,000 packed in the bounds.
BENCHMARK(BM_FarmLogic)
    ->Args({2000, 10})
    ->Args({8000, 20})
    ->Args({8000, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// range(0): plots; range(1): spread of the grid in tenths, as for the logic.
void BM_FarmFrameSoftwareRenderer(benchmark::State& state) {
  Farm farm(static_cast<int>(state.range(0)), engine::SdlRenderBackend::offscreen(540, 960),
            static_cast<float>(state.range(1)) / 10);
  std::vector<double> times;
  for (auto _ : state) {
    const double s = bench_timing::seconds([&] { farm.world->frame(kFrame); });
    state.SetIterationTime(s);
    times.push_back(s);
  }
  state.counters["median_ms"] = bench_timing::median(times) * 1e3;
  if (const auto* render = farm.world->system<engine::RenderSystem>())
    state.counters["items"] = static_cast<double>(render->lastItemCount());
}
// 2,000 plots in the bounds; the farm four times as large around the same view (8,000 plots, the
// grid twice as wide and tall), of which the camera sees as much; 8,000 packed in the bounds, four
// times as many in view.
BENCHMARK(BM_FarmFrameSoftwareRenderer)
    ->Args({2000, 10})
    ->Args({8000, 20})
    ->Args({8000, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From nothing to the first drawn frame: a new world on the saved farm of 2,000 plots.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
  dataRoot(true);
  { Farm(static_cast<int>(state.range(0)), nullptr).save(); }
  std::vector<double> times;
  size_t objects = 0;
  for (auto _ : state) {
    std::unique_ptr<engine::World> world;
    const double s = bench_timing::seconds([&] {
      world = std::make_unique<engine::World>();
      engine::installPresentation(*world, engine::SdlRenderBackend::offscreen(540, 960));
      engine::SceneManager::install(*world);
      world->loadScene("Farm");
      world->frame(kFrame);
      world->frame(kFrame);  // the first frame after the first-active calls
      benchmark::DoNotOptimize(world->objectCount());
    });
    state.SetIterationTime(s);
    times.push_back(s);
    objects = world->objectCount();
    world.reset();  // tearing down is not part of starting
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["median_ms"] = bench_timing::median(times) * 1e3;
}
BENCHMARK(BM_ColdStartToFirstFrame)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
