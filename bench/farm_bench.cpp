// One frame of a working farm, headless with the null renderer: the shipped crop plot, drop and
// duck templates, plots in every state, drops of which a third are droppings that roll about, and
// ducks that wander, eat and leave drops. Farm sizes 500 plots + 75 drops + 25 ducks and 2,000
// plots + 300 drops + 100 ducks; the counter "ratio_to_quarter"
// of the large farm is its frame time over the small farm's, measured in the same run (4 means
// the cost grows linearly with the farm). The undrawn variant leaves the renderer out.
#include <benchmark/benchmark.h>

#include "bench/BenchFarm.h"
#include "bench/BenchTiming.h"

namespace {

using bench_farm::Farm;

double SecondsPerFrame(int plots, int drops, int ducks, bool draw) {
  Farm farm(plots, drops, ducks, draw);
  constexpr int kFrames = 60;
  return bench_timing::baseline([&] {
           for (int k = 0; k < kFrames; ++k) farm.Frame();
         }) /
         kFrames;
}

void FarmFrames(benchmark::State& state, bool draw) {
  const int plots = static_cast<int>(state.range(0));
  const int drops = static_cast<int>(state.range(1));
  const int ducks = static_cast<int>(state.range(2));
  const double quarter = plots > 500 ? SecondsPerFrame(plots / 4, drops / 4, ducks / 4, draw) : 0;
  double total = 0;
  int64_t frames = 0;
  {
    Farm farm(plots, drops, ducks, draw);
    for (auto _ : state) {
      total += bench_timing::seconds([&] { farm.Frame(); });
      ++frames;
    }
  }
  const double perFrame = frames > 0 ? total / static_cast<double>(frames) : 0;
  state.counters["ms_per_frame"] = perFrame * 1000;
  if (quarter > 0) state.counters["ratio_to_quarter"] = perFrame / quarter;
}

// The whole frame, drawn by the null renderer.
void BM_FarmFrame(benchmark::State& state) { FarmFrames(state, true); }
// The same frame without drawing: plots, drops, physics and animation only.
void BM_FarmFrameUndrawn(benchmark::State& state) { FarmFrames(state, false); }

BENCHMARK(BM_FarmFrame)->Args({500, 75, 25})->Args({2000, 300, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarmFrameUndrawn)
    ->Args({500, 75, 25})
    ->Args({2000, 300, 100})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
