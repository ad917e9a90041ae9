#include "sdk/core/LudexQueueJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_set>

#include "engine/crypto/Crypto.h"
#include "engine/json/JsonRecord.h"
#include "engine/util/Log.h"
#include "sdk/core/LudexNetworkDatabase.h"

namespace ludex {
namespace {

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Temporary file, flushed, renamed over the target, folder flushed: the old or the new text.
bool replaceFile(const std::filesystem::path& target, const std::string& text) {
  const std::filesystem::path tmp = target.string() + ".tmp-journal";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

LudexQueueJournal::LudexQueueJournal(std::filesystem::path snapshot, std::filesystem::path journal,
                                     const LudexNetworkDatabase& loaded)
    : snapshot_(std::move(snapshot)), journal_(std::move(journal)) {
  for (const auto& record : loaded.queue) {
    if (records_.count(record->rowId) != 0) continue;
    records_[record->rowId] = engine::dumpJson(engine::toJson(*record));
    order_.push_back(record->rowId);
  }
  requestId_ = loaded.requestId;
  fd_ = ::open(journal_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0) engine::log::error("[LudexNetwork] Could not open the queue journal");
  journalBytes_ = fd_ >= 0 ? static_cast<size_t>(::lseek(fd_, 0, SEEK_END)) : 0;
  thread_ = std::thread([this] { run(); });
}

LudexQueueJournal::~LudexQueueJournal() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  if (fd_ >= 0) ::close(fd_);
}

void LudexQueueJournal::append(Batch batch) {
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(batch));
    ++submitted_;
  }
  wake_.notify_all();
}

bool LudexQueueJournal::compact() {
  std::unique_lock lock(mutex_);
  compactWanted_ = true;
  const uint64_t target = ++submitted_;
  wake_.notify_all();
  done_.wait(lock, [&] { return finished_ >= target; });
  return lastCompactOk_;
}

void LudexQueueJournal::wait() {
  std::unique_lock lock(mutex_);
  const uint64_t target = submitted_;
  done_.wait(lock, [&] { return finished_ >= target; });
}

void LudexQueueJournal::run() {
  for (;;) {
    std::vector<Batch> batches;
    bool compactNow = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !pending_.empty() || compactWanted_; });
      if (pending_.empty() && !compactWanted_ && stopping_) return;
      batches.swap(pending_);
      compactNow = compactWanted_;
      compactWanted_ = false;
    }
    for (const Batch& batch : batches) write(batch);
    // A journal longer than the snapshot is folded into it.
    const bool grown = journalBytes_ > std::max<size_t>(256 * 1024, 2 * snapshotBytes_);
    bool ok = true;
    if (compactNow || grown) ok = writeSnapshot();
    {
      std::lock_guard lock(mutex_);
      finished_ += batches.size() + (compactNow ? 1 : 0);
      if (compactNow) lastCompactOk_ = ok;
    }
    done_.notify_all();
  }
}

void LudexQueueJournal::write(const Batch& batch) {
  std::string lines;
  for (const auto& [rowId, text] : batch.puts) {
    if (records_.count(rowId) == 0) order_.push_back(rowId);
    records_[rowId] = text;
    lines += "P ";
    lines += text;
    lines += '\n';
  }
  for (int32_t rowId : batch.removed) {
    if (records_.erase(rowId) == 0) continue;
    lines += "D " + std::to_string(rowId) + '\n';
  }
  requestId_ = batch.requestId;
  lines += "I " + std::to_string(batch.requestId) + '\n';
  if (fd_ < 0 || !writeAll(fd_, lines) || ::fdatasync(fd_) != 0) {
    engine::log::error("[LudexNetwork] Could not write the queue journal");
    return;
  }
  journalBytes_ += lines.size();
}

bool LudexQueueJournal::writeSnapshot() {
  // The queue file's form, built from the texts: each record once in the index, once in the list.
  std::erase_if(order_, [&](int32_t rowId) { return records_.count(rowId) == 0; });
  std::string index;
  std::string list;
  for (int32_t rowId : order_) {
    const std::string& text = records_[rowId];
    if (!index.empty()) index += ',';
    index += '"' + std::to_string(rowId) + "\":" + text;
    if (!list.empty()) list += ',';
    list += text;
  }
  const std::string json = R"({"dictionary":{)" + index + R"(},"queue":[)" + list +
                           R"(],"requestId":)" + std::to_string(requestId_) + "}";
  const std::string encoded = engine::crypto::base64Encode(json);
  if (!replaceFile(snapshot_, encoded)) {
    engine::log::error("[LudexNetwork] Could not save queue");
    return false;
  }
  snapshotBytes_ = encoded.size();
  if (fd_ >= 0 && ::ftruncate(fd_, 0) == 0 && ::fdatasync(fd_) == 0) journalBytes_ = 0;
  return true;
}

void LudexQueueJournal::replay(const std::string& journalText, LudexNetworkDatabase& db,
                               size_t* faults) {
  size_t skipped = 0;
  size_t start = 0;
  while (start < journalText.size()) {
    size_t end = journalText.find('\n', start);
    if (end == std::string::npos) {
      ++skipped;  // cut short while it was written
      break;
    }
    const std::string line = journalText.substr(start, end - start);
    start = end + 1;
    if (line.size() < 2 || line[1] != ' ') {
      ++skipped;
      continue;
    }
    const std::string rest = line.substr(2);
    if (line[0] == 'P') {
      auto json = engine::parseJson(rest);
      auto record = std::make_shared<LudexNetworkObject>();
      if (!json || !json->is_object() || !engine::fromJson(*json, *record)) {
        ++skipped;
        continue;
      }
      auto found = db.dictionary.find(record->rowId);
      if (found != db.dictionary.end()) {
        *found->second = *record;
      } else {
        db.dictionary[record->rowId] = record;
        db.queue.push_back(record);
      }
    } else if (line[0] == 'D') {
      const int32_t rowId = static_cast<int32_t>(std::strtol(rest.c_str(), nullptr, 10));
      auto found = db.dictionary.find(rowId);
      if (found == db.dictionary.end()) continue;
      const auto record = found->second;
      db.dictionary.erase(found);
      std::erase(db.queue, record);
    } else if (line[0] == 'I') {
      db.requestId =
          std::max(db.requestId, static_cast<int32_t>(std::strtol(rest.c_str(), nullptr, 10)));
    } else {
      ++skipped;
    }
  }
  if (faults) *faults = skipped;
}

}  // namespace ludex
