// A frame of 10,000 components with trivial per-frame work, and an event raised to 1,000
// listeners, each next to a plain loop over the same callbacks.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/World.h"

namespace {

class Ticker : public engine::Component {
 public:
  int ticks = 0;
  // Virtual, as the per-frame hook is, so the plain loop pays the same dispatch.
  virtual void tick() { ++ticks; }
  void onValue(int v) { ticks += v; }

 protected:
  void update() override { tick(); }
};

// A second override of tick(): without one the compiler knows every Ticker's tick() and turns
// the plain loop's virtual call into an inlined increment, which no engine hook can match.
class DoubleTicker : public Ticker {
 public:
  void tick() override { ticks += 2; }
};

constexpr int kComponents = 10'000;
constexpr int kListeners = 1'000;

void BM_WorldFrame(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < kComponents; ++i) world.createObject("T")->addComponent<Ticker>();
  world.frame(0.001f);  // starts
  for (auto _ : state) world.frame(0.001f);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_WorldFrame);

void BM_PlainLoopOverComponents(benchmark::State& state) {
  engine::World world;
  std::vector<Ticker*> items;
  for (int i = 0; i < kComponents; ++i)
    items.push_back(world.createObject("T")->addComponent<Ticker>());
  items.back() = world.createObject("D")->addComponent<DoubleTicker>();
  for (auto _ : state) {
    for (Ticker* t : items) t->tick();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainLoopOverComponents);

void BM_EventRaise(benchmark::State& state) {
  engine::World world;
  engine::Event<int> event;
  std::vector<Ticker*> listeners;
  for (int i = 0; i < kListeners; ++i) {
    auto* t = world.createObject("L")->addComponent<Ticker>();
    event.add(t, &Ticker::onValue);
  }
  for (auto _ : state) event.raise(1);
  state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_EventRaise);

void BM_PlainCallbackLoop(benchmark::State& state) {
  engine::World world;
  std::vector<std::function<void(int)>> callbacks;
  for (int i = 0; i < kListeners; ++i) {
    auto* t = world.createObject("L")->addComponent<Ticker>();
    callbacks.emplace_back([t](int v) { t->onValue(v); });
  }
  for (auto _ : state) {
    for (auto& c : callbacks) c(1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BM_PlainCallbackLoop);

}  // namespace

BENCHMARK_MAIN();
