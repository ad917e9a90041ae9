// Saving the farm (onSaveData) and loading it again with 10,000 saved objects, each next to
// the same JSON serialised or parsed alone in the same run. The counter "ratio_to_json" is the
// game operation's median time over the plain JSON's median. The whole save includes the disk's
// flush; BM_SaveText is the same work in memory, whose ratio is the one to compare between runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/content/AssetLibrary.h"
#include "engine/json/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/IStoreable.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/StoreDataManager.h"
#include "game/persistence/StoreObjControl.h"
#include "game/persistence/TimeManager.h"

namespace {

constexpr int kObjects = 10'000;

// A saved object with a crop plot's record: six integers and the template's name.
class BenchPlot : public engine::Component, public pondaro::IStoreable {
 public:
  int state = 3;
  int growth = 0;
  template <class V>
  void fields(V& v) {
    v("state", state);
    v("growth", growth);
  }
  pondaro::StoreDataClass ReturnData() override {
    const engine::Vec3 p = transform().position();
    return {{1, state, 2, growth, static_cast<int>(p.x * 100), static_cast<int>(p.y * 100)},
            {},
            {"Crop"}};
  }
  void SetData(const pondaro::StoreDataClass& data) override {
    if (data.i.size() != 6) return;
    state = data.i[1];
    growth = data.i[3];
    transform().setPosition({data.i[4] / 100.0f, data.i[5] / 100.0f, 0});
  }
  void callUpdate() override {}
};
ENGINE_REGISTER_COMPONENT(BenchPlot, "BenchPlot") {}

struct Fixture {
  std::filesystem::path root;
  std::shared_ptr<engine::AssetLibrary> library;
  std::unique_ptr<engine::World> world;
  pondaro::FarmManager* farm = nullptr;
  pondaro::StoreObjControl* field = nullptr;

  Fixture() {
    engine::log::setStderr(false);
    root =
        std::filesystem::temp_directory_path() / ("pondaro-save-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "assets/Prefabs");
    std::filesystem::create_directories(root / "data");
    std::ofstream(root / "assets/Prefabs/Crop.json")
        << R"({"kind": "Template", "root": {"name": "Crop", "components": [{"type": "BenchPlot"}]}})";
    engine::setDataFolder(root / "data");
    engine::setPrefs(engine::Prefs::open(root / "data/prefs.db"));
    engine::setFiles(std::make_unique<engine::FileStore>(root / "data"));
    library = std::make_shared<engine::AssetLibrary>(engine::ResourceStore(root / "assets"));
    engine::AssetLibrary::setCurrent(library);

    world = std::make_unique<engine::World>();
    engine::GameObject* managers = world->createObject("Managers");
    managers->addComponent<pondaro::EventManager>();
    managers->addComponent<pondaro::GameManager>();
    engine::GameObject* holder = world->createObject("Field");
    field = holder->addComponent<pondaro::StoreObjControl>();
    engine::GameObject* farmObject = world->createObject("Farm", nullptr, false);
    farm = farmObject->addComponent<pondaro::FarmManager>();
    farm->objDatas = {field};
    farm->StoreField = field;
    // Neither the game's nor the farm's period has run out: loading does not update.
    pondaro::TimeManager::SetDate(pondaro::GameManager::kReloadStampKey, 0, 30);
    pondaro::TimeManager::SetDate("Farm", 0, 30);
    farmObject->setActive(true);
    world->frame(0.01f);

    pondaro::GameManager& gm = *pondaro::GameManager::main;
    const engine::GameObject* plot = gm.GetSpawn("Crop");
    for (int k = 0; k < kObjects; ++k) {
      const engine::Vec3 at{static_cast<float>(k % 100) * 0.64f,
                            static_cast<float>(k / 100) * 0.64f, 0};
      gm.SpawnObj(plot, &holder->transform(), at)->getComponent<BenchPlot>()->growth = k % 7;
    }
  }
  ~Fixture() {
    world.reset();
    engine::files().flush();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::vector<pondaro::StoreDataClass> records() const {
    std::vector<pondaro::StoreDataClass> out;
    for (pondaro::IStoreable* s : field->SavedObjects()) out.push_back(s->ReturnData());
    return out;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

using bench_timing::seconds;

// The same document built as plain JSON values and written out.
std::string serialiseAlone(const std::vector<pondaro::StoreDataClass>& records) {
  engine::Json datas = engine::Json::array();
  for (const auto& r : records) {
    engine::Json o = engine::Json::object();
    o["i"] = r.i;
    o["f"] = r.f;
    o["s"] = r.s;
    datas.push_back(std::move(o));
  }
  engine::Json doc = engine::Json::object();
  doc["datas"] = std::move(datas);
  return engine::dumpJson(doc) + "//";
}

void BM_SerialiseJsonAlone(benchmark::State& state) {
  const auto records = fixture().records();
  for (auto _ : state) benchmark::DoNotOptimize(serialiseAlone(records));
}
BENCHMARK(BM_SerialiseJsonAlone)->Unit(benchmark::kMillisecond);

// Ratios are of medians: the game operation's median over the plain JSON's median, each of the
// same run, so that one slow iteration (the disk, another process) does not move them.
template <class F>
double medianOf(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(seconds(f));
  return bench_timing::median(times);
}

template <class Op>
void timeAgainstSerialising(benchmark::State& state, Op op) {
  const auto records = fixture().records();
  const double json = medianOf(9, [&] { benchmark::DoNotOptimize(serialiseAlone(records)); });
  std::vector<double> times;
  for (auto _ : state) {
    const double s = seconds(op);
    state.SetIterationTime(s);
    times.push_back(s);
  }
  state.counters["objects"] = kObjects;
  state.counters["ratio_to_json"] = bench_timing::median(times) / json;
}

// The whole save: every record collected, the document written atomically to disk.
void BM_OnSaveData(benchmark::State& state) {
  timeAgainstSerialising(state, [] { pondaro::EventManager::main->onSaveData.raise(); });
}
BENCHMARK(BM_OnSaveData)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same without the file: records collected and the document text made.
void BM_SaveText(benchmark::State& state) {
  timeAgainstSerialising(state, [] {
    benchmark::DoNotOptimize(pondaro::StoreDataManager::ObjToData(fixture().field->SavedObjects()));
  });
}
BENCHMARK(BM_SaveText)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ParseJsonAlone(benchmark::State& state) {
  fixture();
  pondaro::EventManager::main->onSaveData.raise();
  const std::string text = engine::files().readText("Farm").value_or("");
  for (auto _ : state) benchmark::DoNotOptimize(engine::parseJson(text.substr(0, text.size() - 2)));
}
BENCHMARK(BM_ParseJsonAlone)->Unit(benchmark::kMillisecond);

// Reading the farm file, replacing the holder's objects and restoring each from its record.
void BM_LoadFarm(benchmark::State& state) {
  Fixture& f = fixture();
  pondaro::EventManager::main->onSaveData.raise();
  const std::string text = engine::files().readText("Farm").value_or("");
  const std::string document = text.substr(0, text.size() - 2);
  const double json = medianOf(9, [&] { benchmark::DoNotOptimize(engine::parseJson(document)); });
  std::vector<double> times;
  for (auto _ : state) {
    const double s = seconds([&] { f.farm->LoadFarm(); });
    state.SetIterationTime(s);
    times.push_back(s);
    // The replaced objects go a second later, outside the measurement.
    for (int i = 0; i < 12; ++i) f.world->frame(0.1f);
    if (f.field->transform().childCount() != kObjects) {
      state.SkipWithError("the farm did not load");
      return;
    }
  }
  state.counters["objects"] = kObjects;
  state.counters["ratio_to_json"] = bench_timing::median(times) / json;
}
BENCHMARK(BM_LoadFarm)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
