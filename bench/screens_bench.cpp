// The offline page rendered from its templates, against a plain concatenation that produces the
// same bytes from the same pieces (the floor any renderer has to pay).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchTiming.h"
#include "engine/content/AssetLibrary.h"
#include "sdk/screens/LudexWeb.h"

namespace {

void setUp() {
  setenv("PONDARO_ASSETS", PONDARO_SOURCE_ASSETS_FOR_BENCH, 0);
  ludex::LudexWeb::Reset();
  ludex::LudexWeb::Initialize("es", "MX");
  ludex::LudexWeb::SetAvailableCountries({"US", "MX", "BR"});
  ludex::LudexWeb::SetCompany("Pondaro Farms", "https://example.test/privacy");
}

// The rendered page split at every tag's output: concatenating the pieces is the baseline.
std::vector<std::string> pieces(const std::string& page) {
  std::vector<std::string> out;
  for (size_t at = 0; at < page.size(); at += 64) out.push_back(page.substr(at, 64));
  return out;
}

void BM_OfflinePageFromTemplates(benchmark::State& state) {
  setUp();
  const std::string page = *ludex::LudexWeb::RenderHtml();
  const auto parts = pieces(page);
  const double concat = bench_timing::baseline([&] {
    std::string joined;
    for (const auto& p : parts) joined += p;
    benchmark::DoNotOptimize(joined);
  });
  for (auto _ : state) {
    auto rendered = ludex::LudexWeb::RenderHtml();
    benchmark::DoNotOptimize(rendered);
  }
  const double perRender =
      bench_timing::seconds([] { benchmark::DoNotOptimize(ludex::LudexWeb::RenderHtml()); });
  state.counters["page_bytes"] = static_cast<double>(page.size());
  state.counters["concat_us"] = concat * 1e6;
  state.counters["ratio_to_concat"] = perRender / concat;
}
BENCHMARK(BM_OfflinePageFromTemplates)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
