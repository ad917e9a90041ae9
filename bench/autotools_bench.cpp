// The automatic tool picker's search for the object nearest the farmer, on a farm of 2,000 plots
// and 300 drops: the physics broadphase against the raw baseline of scanning every shaped object
// of the farm for the nearest within reach, measured in the same run. "us_per_frame" is one search
// (one touch) and the choice of tool; "ratio_to_scan" is its time over the scan's.
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "bench/BenchFarm.h"
#include "bench/BenchTiming.h"
#include "engine/physics/Body.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/Shape.h"
#include "game/core/PlayerControl.h"
#include "game/farm/AutoToolsManager.h"

namespace {

constexpr int kSearches = 200;

struct Picker {
  explicit Picker(bench_farm::Farm& farm) {
    engine::World& world = farm.world();
    engine::GameObject* farmer = world.createObject("Farmer", nullptr, false);
    farmer->setTag("Farmer");
    farmer->transform().setPosition({25.3f, -20.2f, 0});
    player = farmer->addComponent<pondaro::PlayerControl>();
    farmer->addComponent<engine::Body>();
    farmer->addComponent<engine::CircleShape>()->setRadius(0.25f);
    farmer->setActive(true);
    engine::GameObject* go = world.createObject("AutoTools");
    picker = go->addComponent<pondaro::AutoToolsManager>();
    farm.Frame();
    picker->player = player;
    for (engine::Shape* s : world.findObjectsOfType<engine::Shape>()) shapes.push_back(s);
  }

  // The raw baseline: every shaped object of the farm looked at.
  engine::GameObject* Scan() const {
    const engine::Vec3 at = player->transform().position();
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::Shape* s : shapes) {
      engine::GameObject& go = s->gameObject();
      if (&go == &player->gameObject()) continue;
      const engine::Vec3 p = go.transform().position();
      const float d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
      if (d <= picker->radius * picker->radius && d < bestDistance) {
        bestDistance = d;
        best = &go;
      }
    }
    return best;
  }

  pondaro::PlayerControl* player = nullptr;
  pondaro::AutoToolsManager* picker = nullptr;
  std::vector<engine::Shape*> shapes;
};

void BM_AutoToolsNearest(benchmark::State& state) {
  bench_farm::Farm farm(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0,
                        false);
  Picker p(farm);
  const double scan = bench_timing::baseline([&] {
                        for (int k = 0; k < kSearches; ++k) benchmark::DoNotOptimize(p.Scan());
                      }) /
                      kSearches;
  double total = 0;
  int64_t searches = 0;
  for (auto _ : state) {
    total += bench_timing::seconds(
        [&] { benchmark::DoNotOptimize(pondaro::AutoToolsManager::Choice(p.picker->Nearest())); });
    ++searches;
  }
  const double perSearch = searches > 0 ? total / static_cast<double>(searches) : 0;
  state.counters["us_per_frame"] = perSearch * 1e6;
  state.counters["scan_us"] = scan * 1e6;
  state.counters["ratio_to_scan"] = scan > 0 ? perSearch / scan : 0;
  state.counters["shapes"] = static_cast<double>(p.shapes.size());
}

BENCHMARK(BM_AutoToolsNearest)->Args({2000, 300})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
