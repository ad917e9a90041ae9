#pragma once

#include <atomic>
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
// over. Each frame's queue changes are one batch of lines written to "network.lx.journal":
// "P <record>" for a record queued or changed, "D <row id>" for one removed, and last
// "I <last row id>", which commits the batch. Batches waiting together are written with one
// flush to disk (a group commit). The cache file's texts go through the same writer: a cache
// text is on disk before any batch handed over after it, so the files never show a queue change
// without the cache change that was made before it. (The cache may run ahead of the queue by the
// batches under way; recovery is built for that.)
// The journal file is zeroed ahead of its writes and written in place, so that a batch's flush
// changes no file size and no block map, which would cost the file system a commit of its own;
// the first zero byte ends the journal.
// The writer keeps a copy of every record's text, from which it rewrites the snapshot
// "network.lx" (the queue file's usual form) once the journal has grown past the snapshot, and
// then zeroes the journal in place; asked to, it rewrites the snapshot and empties the journal
// file. Loading reads the snapshot and replays the committed batches of the journal. Every file
// is the owner's only.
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
  // Where a loaded journal ends: its committed batches, and the text written after them by a run
  // that was ended while writing.
  struct End {
    size_t committed = 0;
    size_t written = 0;
  };

  // Below this size the journal is never folded into the snapshot: rewriting a small queue costs
  // more flushes than appending to it.
  static constexpr size_t MIN_COMPACT_BYTES = 4 * 1024 * 1024;
  // The least the zeroed space ahead of the writes grows by; it at least doubles each time.
  static constexpr size_t MIN_RESERVE_BYTES = 256 * 1024;

  // The writer starts with the records of the loaded queue and writes after the end of the
  // journal's committed batches.
  LudexQueueJournal(Paths paths, const LudexNetworkDatabase& loaded, End end);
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
  // The journal is folded once it is past this size and twice the snapshot's.
  void setFoldBytes(size_t bytes);
  void waitFor(uint64_t ticket);
  // Returns once everything handed over is on disk and the writer is idle.
  void wait();

  // Applies journal text to a queue read from the snapshot: batch by batch, each at its commit
  // line, up to the first zero byte; a batch without one (cut short by a kill) is left out.
  // `faults` counts skipped lines. Where the text ends.
  static End replay(const std::string& journalText, LudexNetworkDatabase& db, size_t* faults);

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
  // Without `flush`, the batches are written but not yet flushed to disk.
  void writeBatches(const std::vector<Batch>& batches, bool flush);
  bool flushJournal();
  // Zeroed space for the journal up to this size; false when it could not be written.
  bool reserve(size_t bytes);
  // With `shrink`, the journal file is emptied; else it is zeroed in place.
  bool writeSnapshot(bool shrink);
  bool emptyJournal(bool shrink);

  Paths paths_;
  int fd_ = -1;
  std::atomic<size_t> foldBytes_ = MIN_COMPACT_BYTES;
  size_t journalBytes_ = 0;   // committed batches: the next batch is written here
  size_t writtenBytes_ = 0;   // past this the journal file holds only zeros
  size_t reservedBytes_ = 0;  // the journal file's size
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
