// Content loading against parsing the same JSON alone, measured in the same run:
//   - instantiating a 20-object template 1,000 times vs parsing its JSON 1,000 times;
//   - loading a 10,000-object scene vs parsing its JSON once.
// The counter "ratio_to_parse" is the content operation's time over the parse time.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchTiming.h"
#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneManager.h"
#include "engine/json/Json.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace {

constexpr int kInstances = 1000;
constexpr int kSceneObjects = 10000;

// 20 objects: a root with a counter, and 19 spinners in a shallow tree, with references inside.
std::string templateText() {
  engine::Json root = {
      {"name", "Bench"},
      {"components",
       {{{"type", "SampleCounter"}, {"fields", {{"step", 2}, {"shown", "Part0/Part1"}}}}}}};
  engine::Json children = engine::Json::array();
  // Steps by two because each pass makes a part and, except in the last, its child. That gives ten
  // parts and nine children, 20 objects with the root. Part1 is thus a child of Part0, which the
  // root's "Part0/Part1" reference relies on.
  for (int i = 0; i < 19; i += 2) {
    engine::Json part = {
        {"name", "Part" + std::to_string(i)},
        {"transform", {{"position", {i, 0}}}},
        {"components",
         {{{"type", "SampleSpinner"}, {"fields", {{"speed", i * 10}, {"drift", {0, 1}}}}}}}};
    if (i + 1 < 19) {
      part["children"] = {
          {{"name", "Part" + std::to_string(i + 1)},
           {"components", {{{"type", "SampleSpinner"}, {"fields", {{"spinning", false}}}}}}}};
    }
    children.push_back(part);
  }
  root["children"] = children;
  return engine::dumpJson({{"kind", "Template"}, {"root", root}});
}

std::string sceneText() {
  engine::Json objects = engine::Json::array();
  // Objects fill a grid 100 wide: object 1234 is at (34, 12).
  for (int i = 0; i < kSceneObjects; ++i) {
    engine::Json o = {{"name", "Object" + std::to_string(i)},
                      {"transform", {{"position", {i % 100, i / 100}}}}};
    // Every tenth object is a counter that refers to the object after it. The last counter is
    // 9990, so its target, Object9991, still exists; a scene size ending in 1 would leave the last
    // reference without a target.
    if (i % 10 == 0) {
      o["components"] = {{{"type", "SampleCounter"},
                          {"fields", {{"count", i}, {"shown", "Object" + std::to_string(i + 1)}}}}};
    } else {
      o["components"] = {{{"type", "SampleSpinner"}, {"fields", {{"speed", i % 360}}}}};
    }
    objects.push_back(o);
  }
  return engine::dumpJson({{"kind", "Scene"}, {"objects", objects}});
}

// Owns the temporary content folder that the benchmarks load from. The JSON texts are member
// initializers, so they are ready before the constructor body writes them out, and the parse
// benchmarks read the same strings from memory.
struct Fixture {
  std::filesystem::path root;
  std::string templateJson = templateText();
  std::string sceneJson = sceneText();
  std::shared_ptr<engine::AssetLibrary> library;

  Fixture() {
    engine::log::setStderr(false);
    root = std::filesystem::temp_directory_path() /
           ("pondaro-content-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Prefabs");
    std::filesystem::create_directories(root / "Scenes");
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the library is created.
    std::ofstream(root / "Prefabs/Bench.json") << templateJson;
    std::ofstream(root / "Scenes/Bench.json") << sceneJson;
    library = std::make_shared<engine::AssetLibrary>(engine::ResourceStore(root));
  }
  ~Fixture() { std::filesystem::remove_all(root); }
};

// Built on first use, then shared by the benchmarks and destroyed at program exit, which removes
// the folder.
Fixture& fixture() {
  static Fixture f;
  return f;
}

using bench_timing::baseline;
using bench_timing::seconds;

void parseTemplate1000() {
  for (int i = 0; i < kInstances; ++i)
    benchmark::DoNotOptimize(engine::parseJson(fixture().templateJson));
}

void BM_ParseTemplateJson1000(benchmark::State& state) {
  for (auto _ : state) parseTemplate1000();
}
BENCHMARK(BM_ParseTemplateJson1000)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplate1000(benchmark::State& state) {
  // Fetched before the baseline, so that generating and writing the content is not counted in the
  // parse time.
  Fixture& f = fixture();
  const double parse = baseline(parseTemplate1000);
  engine::World world;
  engine::GameObject* original = f.library->templateObject("Prefabs/Bench");
  if (original == nullptr) {
    state.SkipWithError("template did not load");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    const double s = seconds([&] {
      for (int i = 0; i < kInstances; ++i) benchmark::DoNotOptimize(world.instantiate(*original));
    });
    // Only the instantiating is reported. Clearing the scene comes after the clock has stopped,
    // and it keeps objects from piling up from one iteration to the next.
    state.SetIterationTime(s);
    total += s;
    world.clearScene();
  }
  state.counters["objects"] = static_cast<double>(kInstances) * 20;
  // Mean seconds per iteration over the best parse run: 0.6 s in 3 iterations against a parse of
  // 0.1 s gives 2.
  state.counters["ratio_to_parse"] = total / static_cast<double>(state.iterations()) / parse;
}
// Manual time makes the library use the value passed to SetIterationTime instead of timing the
// whole loop body.
BENCHMARK(BM_InstantiateTemplate1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void parseScene() { benchmark::DoNotOptimize(engine::parseJson(fixture().sceneJson)); }

void BM_ParseSceneJson10000(benchmark::State& state) {
  for (auto _ : state) parseScene();
}
BENCHMARK(BM_ParseSceneJson10000)->Unit(benchmark::kMillisecond);

void BM_LoadScene10000(benchmark::State& state) {
  Fixture& f = fixture();
  const double parse = baseline(parseScene);
  engine::World world;
  double total = 0;
  for (auto _ : state) {
    bool ok = false;
    const double s = seconds([&] { ok = engine::SceneManager::build(world, *f.library, "Bench"); });
    // The count has to match exactly, so a partly built scene is not timed as a success. This
    // relies on clearScene having emptied the world after the iteration before.
    if (!ok || world.objectCount() != static_cast<size_t>(kSceneObjects)) {
      state.SkipWithError("scene did not load");
      // SkipWithError does not leave the loop by itself, so the function has to return.
      return;
    }
    state.SetIterationTime(s);
    total += s;
    world.clearScene();
  }
  state.counters["ratio_to_parse"] = total / static_cast<double>(state.iterations()) / parse;
}
BENCHMARK(BM_LoadScene10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
