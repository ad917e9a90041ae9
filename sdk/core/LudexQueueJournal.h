#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ludex {

class LudexNetworkDatabase;

// Writes the request queue incrementally and off the main thread. Each frame's changes are one
// batch of lines appended to "network.lx.journal" and flushed to disk together (a group
// commit): "P <record>" for a record queued or changed, "D <row id>" for one removed,
// "I <last row id>". The writer keeps a copy of every record's text, from which it rewrites
// the snapshot "network.lx" (the queue file's usual form) and empties the journal once the
// journal has grown past the snapshot, and whenever it is asked to. Loading reads the snapshot
// and replays the journal; a line cut short by a kill is skipped. Both files are the owner's
// only.
class LudexQueueJournal {
 public:
  struct Batch {
    std::vector<std::pair<int32_t, std::string>> puts;  // row id, compact JSON of the record
    std::vector<int32_t> removed;
    int32_t requestId = 0;
  };

  // The writer starts with the records of the loaded queue.
  LudexQueueJournal(std::filesystem::path snapshot, std::filesystem::path journal,
                    const LudexNetworkDatabase& loaded);
  // Writes everything submitted, then stops.
  ~LudexQueueJournal();
  LudexQueueJournal(const LudexQueueJournal&) = delete;
  LudexQueueJournal& operator=(const LudexQueueJournal&) = delete;

  void append(Batch batch);
  // Rewrites the snapshot from everything submitted and empties the journal; waits for it.
  bool compact();
  // Returns once everything submitted is on disk.
  void wait();

  // Applies journal text to a queue read from the snapshot; `faults` counts skipped lines.
  static void replay(const std::string& journalText, LudexNetworkDatabase& db, size_t* faults);

 private:
  void run();
  void write(const Batch& batch);
  bool writeSnapshot();

  std::filesystem::path snapshot_;
  std::filesystem::path journal_;
  int fd_ = -1;
  size_t journalBytes_ = 0;
  size_t snapshotBytes_ = 0;
  // The writer's copy of the queue: the text of each record, in queue order.
  std::unordered_map<int32_t, std::string> records_;
  std::vector<int32_t> order_;
  int32_t requestId_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<Batch> pending_;
  bool compactWanted_ = false;
  bool lastCompactOk_ = true;
  uint64_t submitted_ = 0;  // batches and compactions asked for
  uint64_t finished_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace ludex
