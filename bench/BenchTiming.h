#pragma once

#include <algorithm>
#include <chrono>

namespace bench_timing {

// Wall seconds one call of f takes.
template <class F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The baseline of a ratio: best of a few runs, so that a slow first run does not flatter it.
template <class F>
double baseline(F&& f) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) best = std::min(best, seconds(f));
  return best;
}

}  // namespace bench_timing
