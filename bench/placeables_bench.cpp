// Placed objects on a busy farm: depth-sorting and drawing 2,000 of them each frame (with the
// ratio to 500, which should stay near 4 for a linear cost), and the decoration editor's
// free-space test while an object is dragged over a crowded farm, in microseconds per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PresentationPlatform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/InputControl.h"
#include "game/farm/DecoClass.h"
#include "game/farm/SpriteSorter.h"
#include "game/screens/DecorationCanvas.h"

namespace {

std::shared_ptr<engine::Sprite> roundSprite() {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
      "<circle cx='16' cy='16' r='14' fill='#c98a4b'/></svg>";
  return std::make_shared<engine::Sprite>(engine::SpriteImage::fromSvg(svg, "deco"),
                                          engine::Vec2{0.5f, 0.1f}, 100);
}

// `count` placed objects spread over the view, each a sorting group with two sprites and a
// sprite sorter, as a fence post or a bench is built.
class Farm {
 public:
  explicit Farm(int count) {
    engine::Screen::setSize(540, 960);
    engine::setSortingLayers({"Ground", "Default", "Foreground"});
    engine::installPresentation(world, std::make_shared<engine::NullRenderBackend>());
    world.createObject("Camera")->addComponent<engine::Camera>()->orthographicSize = 6;
    const auto sprite = roundSprite();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-3, 3), y(-6, 6);
    for (int i = 0; i < count; ++i) {
      engine::GameObject* deco = world.createObject("Deco");
      deco->transform().setPosition({x(rng), y(rng), 0});
      auto* group = deco->addComponent<engine::SortingGroup>();
      auto* sorter = deco->addComponent<pondaro::SpriteSorter>();
      sorter->sorts = {group};
      for (float up : {0.0f, 0.3f}) {
        engine::GameObject* part = world.createObject("Part", &deco->transform());
        part->transform().setLocalPosition({0, up, 0});
        auto* r = part->addComponent<engine::SpriteRenderer>();
        r->setSprite(sprite);
        sorter->sprites.emplace_back(r);
      }
      sorters.push_back(sorter);
    }
    world.frame(1.0f / 60);
  }
  // One frame in which every object is re-sorted (as when all were just put down) and drawn.
  void Frame() {
    for (pondaro::SpriteSorter* sorter : sorters) sorter->SetSorts();
    world.frame(1.0f / 60);
  }

  engine::World world;
  std::vector<pondaro::SpriteSorter*> sorters;
};

void BM_SortAndDrawPlaced(benchmark::State& state) {
  Farm farm(static_cast<int>(state.range(0)));
  Farm small(500);
  const double base = bench_timing::baseline([&] {
                        for (int i = 0; i < 20; ++i) small.Frame();
                      }) /
                      20;
  for (auto _ : state) farm.Frame();
  const double perFrame = bench_timing::baseline([&] {
                            for (int i = 0; i < 20; ++i) farm.Frame();
                          }) /
                          20;
  state.counters["ratio_to_500"] = perFrame / base;
  state.counters["us_per_frame"] = perFrame * 1e6;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortAndDrawPlaced)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A crowded farm: one solid box on each of 2,000 grid cells (a 40 × 50 field) and a bench being
// dragged across it on the decoration canvas. Each frame is a hold-swipe (the drag and the
// free-space test that colours the footprint) and the frame itself.
void BM_FreeSpaceWhileDragging(benchmark::State& state) {
  engine::World world;
  world.createObject("Hub")->addComponent<pondaro::EventManager>();
  for (int cx = 0; cx < 40; ++cx) {
    for (int cy = 0; cy < 50; ++cy) {
      if ((cx + cy) % 7 == 0) continue;  // a few free cells to cross
      engine::GameObject* rock = world.createObject("Rock");
      rock->transform().setPosition({cx + 0.5f, cy + 0.5f, 0});
      rock->addComponent<engine::BoxShape>()->setSize({0.6f, 0.6f});
    }
  }
  engine::GameObject* bench = world.createObject("Bench");
  bench->transform().setPosition({20, 25, 0});
  auto* deco = bench->addComponent<pondaro::DecoClass>();
  deco->value = 30;
  bench->addComponent<engine::BoxShape>()->setSize({0.9f, 0.3f});
  auto* canvas = world.createObject("DecoCanvas")->addComponent<pondaro::DecorationCanvas>();
  world.frame(1.0f / 60);
  canvas->Open(deco);
  pondaro::InputControl::swipeStart = {0, 0, 0};
  int frame = 0;
  int blocked = 0;
  for (auto _ : state) {
    // Back and forth along a row, so the object keeps crossing cells.
    const float dir = (frame++ / 120) % 2 == 0 ? 1.0f : -1.0f;
    pondaro::InputControl::swipeNow = {80 * dir, 10, 0};
    canvas->MoveTarget();
    blocked += canvas->placeable ? 0 : 1;
    world.frame(1.0f / 60);
  }
  state.counters["blocked_share"] = static_cast<double>(blocked) / std::max(frame, 1);
  state.counters["shapes"] = 2000;
}
BENCHMARK(BM_FreeSpaceWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
