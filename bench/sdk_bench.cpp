// The SDK's request path: queuing, signing and persisting requests, and signing against raw
// HMAC-SHA256 of the same bytes under the same key, measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/crypto/Crypto.h"
#include "engine/storage/FileStore.h"
#include "engine/util/Log.h"
#include "ludex/LudexLog.h"
#include "sdk/core/LudexCache.h"
#include "sdk/core/LudexNetwork.h"

namespace {

constexpr int kRequests = 10000;
constexpr const char* kStop =
    R"({"app_key":"pondaro-dev","device_key":"5f0c2a9e8b7d4c1fa3e6b9d2c7f4a1e8","type":"stop",)"
    R"("name":null,"duration":1830,"timestamp":"2026-01-01 12:30:30","session_id":4711})";

// A fresh queue and cache in a temporary folder.
class Fixture {
 public:
  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludex-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    engine::setFiles(std::make_unique<engine::FileStore>(dir_));
    engine::log::setStderr(false);
    ludex::LudexLog::SetLogLevel(ludex::LudexLogLevel::Off);
  }
  ~Fixture() {
    engine::files().flush();
    engine::setFiles(nullptr);
    std::filesystem::remove_all(dir_);
  }
  void fresh() {
    engine::files().flush();
    engine::files().remove(ludex::LudexNetwork::FILENAME_DATABASE);
    engine::files().remove(ludex::LudexCache::cacheFileName);
    ludex::LudexNetwork::Reset();
    ludex::LudexCache::Unload();
    ludex::LudexNetwork::Initialize(nullptr, "pondaro-dev", "b720c6fc5cbb678e853807b78eaf783c");
    ludex::LudexNetwork::SetTagParameters("session_stop", nullptr, "http://127.0.0.1:9/session");
  }

 private:
  std::filesystem::path dir_;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Queues 10,000 session stops, signs each as a sending pass would, and writes the queue file.
void BM_QueueSignPersist10k(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fixture().fresh();
    state.ResumeTiming();
    for (int i = 0; i < kRequests; ++i) {
      auto data = std::make_shared<ludex::LudexNetworkData>();
      data->deviceKey = "5f0c2a9e8b7d4c1fa3e6b9d2c7f4a1e8";
      ludex::LudexNetwork::QueueRequest(kStop, "session_stop", data);
    }
    for (const auto& record : ludex::LudexNetwork::queue()) {
      benchmark::DoNotOptimize(ludex::LudexNetwork::SignJson(record->json));
    }
    ludex::LudexNetwork::SaveQueue();
    engine::files().flush();
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_QueueSignPersist10k)->Unit(benchmark::kMillisecond);

// One signature: parse, next counter (stored and saved), indented text, HMAC, Base64.
void BM_SignJson(benchmark::State& state) {
  fixture().fresh();
  for (auto _ : state) benchmark::DoNotOptimize(ludex::LudexNetwork::SignJson(kStop));
  engine::files().flush();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignJson);

// The baseline: HMAC-SHA256 alone over the bytes that signing sends, under its key text.
void BM_RawHmacSameBytes(benchmark::State& state) {
  fixture().fresh();
  const auto sample = ludex::LudexNetwork::SignJson(kStop);
  engine::files().flush();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::crypto::hmacSha256(sample->secret, sample->json));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawHmacSameBytes);

// Prints the runs and, at the end, signing as a multiple of raw HMAC.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // The median of repetitions when there are some, else the single run.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && run.iterations > 0)) {
        perItem_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto sign = perItem_.find("BM_SignJson");
    const auto hmac = perItem_.find("BM_RawHmacSameBytes");
    if (sign != perItem_.end() && hmac != perItem_.end() && hmac->second > 0) {
      std::printf("signing / raw HMAC-SHA256 of the same bytes: %.1fx\n",
                  sign->second / hmac->second);
    }
  }

 private:
  std::map<std::string, double> perItem_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
