#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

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

// The median of measured times: one slow run (a page fault, the disk, another process) moves it
// far less than the mean, so that ratios hold between runs.
inline double median(std::vector<double> times) {
  if (times.empty()) return 0;
  const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  return *middle;
}

}  // namespace bench_timing
