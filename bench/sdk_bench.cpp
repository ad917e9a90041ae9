// The SDK's request path, each next to its baseline in the same run: signing against raw
// HMAC-SHA256 of the same bytes under the same key; durable queuing (one group commit per frame)
// against a plain SQLite insert per event, each its own durable transaction; and the main
// thread's share of a frame's save at several queue depths.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    ludex::LudexNetwork::WaitForWrites();  // nothing may land after the files are gone
    engine::files().remove(ludex::LudexNetwork::FILENAME_DATABASE);
    engine::files().remove(ludex::LudexNetwork::FILENAME_JOURNAL);
    engine::files().remove(ludex::LudexCache::cacheFileName);
    ludex::LudexNetwork::Reset();
    ludex::LudexCache::Unload();
    ludex::LudexNetwork::Initialize(nullptr, "pondaro-dev", "b720c6fc5cbb678e853807b78eaf783c");
    ludex::LudexNetwork::SetTagParameters("session_stop", nullptr, "http://127.0.0.1:9/session");
  }
  // What earlier benchmarks left to the file system (files they removed, blocks to give back)
  // is settled first, so that it is not counted in the next flushes measured.
  void settle() const {
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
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

// A frame of the game: this many requests are queued, then the frame ends.
constexpr int kPerFrame = 100;

void fillQueue(int pending) {
  fixture().fresh();
  for (int i = 0; i < pending; ++i) {
    ludex::LudexNetwork::QueueRequest(kStop, "session_stop", nullptr, true);
  }
  ludex::LudexNetwork::SaveIfChanged();
  ludex::LudexNetwork::WaitForWrites();
  fixture().settle();
}

// Durable per request: a frame's requests are queued and the frame's save is on disk.
void BM_DurableQueuePerRequest(benchmark::State& state) {
  fillQueue(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < kPerFrame; ++i) {
      ludex::LudexNetwork::QueueRequest(kStop, "session_stop", nullptr, true);
    }
    ludex::LudexNetwork::SaveIfChanged();
    ludex::LudexNetwork::WaitForWrites();
    state.PauseTiming();
    // Back to the same depth, so that every iteration sees it.
    for (const auto& record : ludex::LudexNetwork::queue()) {
      if (record->rowId > ludex::LudexNetwork::requestId() - kPerFrame) {
        ludex::LudexNetwork::Delete(record->rowId);
      }
    }
    ludex::LudexNetwork::Update();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPerFrame);
}
BENCHMARK(BM_DurableQueuePerRequest)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The main thread's share of one frame's save after one change, at this many pending.
void BM_FrameSaveMainThread(benchmark::State& state) {
  fillQueue(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ludex::LudexNetwork::Unpause(ludex::LudexNetwork::queue().front()->rowId);
    ludex::LudexNetwork::SaveIfChanged();
    state.PauseTiming();
    ludex::LudexNetwork::WaitForWrites();
    ludex::LudexNetwork::Pause(ludex::LudexNetwork::queue().front()->rowId);
    state.ResumeTiming();
  }
}
// Each iteration waits for a flush to disk outside the timing, so a short measured time keeps
// the run to seconds.
BENCHMARK(BM_FrameSaveMainThread)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->MinTime(0.05)
    ->Unit(benchmark::kMicrosecond);

// The baseline: one event per durable SQLite transaction (a plain insert, synchronous FULL).
void BM_SqliteInsertPerEvent(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "ludex-sqlite-XXXXXX").string();
  const std::filesystem::path dir = mkdtemp(pattern.data());
  sqlite3* db = nullptr;
  sqlite3_open((dir / "events.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA synchronous=FULL; CREATE TABLE events(id INTEGER PRIMARY KEY, body TEXT)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO events(body) VALUES(?1)", -1, &insert, nullptr);
  // The rows already there go in as one transaction: only the depth matters, not their cost.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
    sqlite3_bind_text(insert, 1, kStop, -1, SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  fixture().settle();
  for (auto _ : state) {
    sqlite3_bind_text(insert, 1, kStop, -1, SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteInsertPerEvent)
    ->Arg(100)
    ->Arg(10000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Prints the runs and, at the end, each measure as a multiple of its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // The median of repetitions when there are some, else the single run.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && run.iterations > 0)) {
        // Per item where the run counts items, so that ratios compare single requests.
        const auto items = run.counters.find("items_per_second");
        const double perItem = items != run.counters.end() && items->second.value > 0
                                   ? 1e6 / items->second.value
                                   : run.GetAdjustedRealTime();
        perItem_[run.run_name.function_name + "/" + run.run_name.args] = perItem;
        perItem_[run.run_name.function_name] = perItem;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto sign = perItem_.find("BM_SignJson");
    const auto hmac = perItem_.find("BM_RawHmacSameBytes");
    if (sign != perItem_.end() && hmac != perItem_.end() && hmac->second > 0) {
      std::printf("signing / raw HMAC-SHA256 of the same bytes: %.2fx\n",
                  sign->second / hmac->second);
    }
    const auto sqlite = perItem_.find("BM_SqliteInsertPerEvent/10000");
    for (const char* depth : {"100", "1000", "10000"}) {
      const auto durable = perItem_.find(std::string("BM_DurableQueuePerRequest/") + depth);
      if (durable == perItem_.end()) continue;
      std::printf("durable per request at %s pending: %.1f us", depth, durable->second);
      if (sqlite != perItem_.end() && sqlite->second > 0) {
        std::printf(", %.3fx SQLite insert per event (%.1f us)", durable->second / sqlite->second,
                    sqlite->second);
      }
      std::printf("\n");
    }
    for (const char* depth : {"100", "1000", "10000"}) {
      const auto frame = perItem_.find(std::string("BM_FrameSaveMainThread/") + depth);
      if (frame != perItem_.end()) {
        std::printf("main thread's share of a frame's save at %s pending: %.1f us\n", depth,
                    frame->second);
      }
    }
  }

 private:
  std::map<std::string, double> perItem_;
};

}  // namespace

int main(int argc, char** argv) {
  // By default the medians of repetitions run in random order, so that a ratio compares runs
  // made side by side rather than minutes apart; flags given on the command line come later and
  // win.
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleaved[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, {repetitions, interleaved, aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
