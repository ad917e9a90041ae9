#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ludex {

class LudexNetworkDatabase;

// The SDK's one writer of its files, off the main thread and in the order things were handed
// over. Each frame's queue changes are one batch of lines appended to "network.lx.journal":
// "P <record>" for a record queued or changed, "D <row id>" for one removed, and last
// "I <last row id>", which commits the batch. Batches waiting together are written with one
// flush to disk (a group commit). The cache file's texts go through the same writer: a cache
// text is on disk before any batch handed over after it, so the files never show a queue change
// without the cache change that was made before it. (The cache may run ahead of the queue by the
// batches under way; recovery is built for that.)
// The writer keeps a copy of every record's text, from which it rewrites the snapshot
// "network.lx" (the queue file's usual form) and empties the journal once the journal has grown
// past the snapshot, and whenever it is asked to. Loading reads the snapshot and replays the
// committed batches of the journal. Every file is the owner's only.
class LudexQueueJournal {
 public:
  struct Paths {
    std::filesystem::path snapshot;
    std::filesystem::path journal;
    std::filesystem::path cache;
  };
  struct Put {
    int32_t rowId = 0;
    std::string text;   // compact JSON of the record
    bool done = false;  // DELETE: journaled, but no longer carried into a snapshot
  };
  struct Batch {
    std::vector<Put> puts;
    std::vector<int32_t> removed;
    int32_t requestId = 0;
  };

  // Below this size the journal is never folded into the snapshot: rewriting a small queue costs
  // more flushes than appending to it.
  static constexpr size_t MIN_COMPACT_BYTES = 4 * 1024 * 1024;

  // The writer starts with the records of the loaded queue.
  LudexQueueJournal(Paths paths, const LudexNetworkDatabase& loaded);
  // Writes everything handed over, then stops.
  ~LudexQueueJournal();
  LudexQueueJournal(const LudexQueueJournal&) = delete;
  LudexQueueJournal& operator=(const LudexQueueJournal&) = delete;

  // Each hand-over returns its ticket: it is on disk once finished() reaches the ticket.
  uint64_t append(Batch batch);
  // The next content of the cache file; of several waiting, only the latest is written.
  uint64_t saveCache(std::string text);
  // Rewrites the snapshot from everything handed over and empties the journal in the
  // background.
  uint64_t requestCompaction();
  // The same, waiting for it; false when the snapshot could not be written.
  bool compact();
  uint64_t finished() const;
  void waitFor(uint64_t ticket);
  // Returns once everything handed over is on disk and the writer is idle.
  void wait();

  // Applies journal text to a queue read from the snapshot: batch by batch, each at its commit
  // line; a batch without one (cut short by a kill) is left out. `faults` counts skipped lines.
  static void replay(const std::string& journalText, LudexNetworkDatabase& db, size_t* faults);

 private:
  struct Work {
    std::optional<std::string> cache;
    std::vector<Batch> batches;
    bool compact = false;
    uint64_t upTo = 0;
  };

  void run();
  // Everything up to the ticket is on disk; with a compaction asked for, whether it worked;
  // whether the writer goes on to fold the journal.
  void publish(uint64_t upTo, const bool* compacted, bool folding);
  void writeCache(const std::string& text);
  void writeBatches(const std::vector<Batch>& batches);
  bool writeSnapshot();

  Paths paths_;
  int fd_ = -1;
  size_t journalBytes_ = 0;
  size_t snapshotBytes_ = 0;
  // The writer's copy of the queue: the text of each record not yet done, in queue order.
  std::unordered_map<int32_t, std::string> records_;
  std::vector<int32_t> order_;
  int32_t requestId_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Work waiting_;
  bool lastCompactOk_ = true;
  bool folding_ = false;    // rewriting the snapshot after the batches that grew the journal
  uint64_t submitted_ = 0;  // tickets handed out
  uint64_t finished_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ludex
