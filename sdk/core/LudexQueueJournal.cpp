#include "sdk/core/LudexQueueJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/crypto/Crypto.h"
#include "engine/json/JsonRecord.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "sdk/core/LudexNetworkDatabase.h"

namespace ludex {
namespace {

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool writeAt(int fd, const char* data, size_t size, size_t offset) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Zero bytes over [from, to) of the file.
bool writeZeros(int fd, size_t from, size_t to) {
  static const std::string zeros(64 * 1024, '\0');
  for (size_t at = from; at < to; at += zeros.size()) {
    if (!writeAt(fd, zeros.data(), std::min(zeros.size(), to - at), at)) return false;
  }
  return true;
}

// The first bytes of the journal, zeroed and flushed before the rest: from then on the journal
// reads as empty, whatever reaches the disk of the rest.
constexpr size_t kHead = 4096;

// Temporary file, flushed, renamed over the target, folder flushed: the old or the new text.
// Empty on success, else why not.
std::string replaceFile(const std::filesystem::path& target, const std::string& text) {
  const std::filesystem::path tmp = target.string() + ".tmp-journal";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  const std::string failure = written ? std::string() : std::strerror(errno);
  ::close(fd);
  if (!written || ::rename(tmp.c_str(), target.c_str()) != 0) {
    const std::string reason = written ? std::strerror(errno) : failure;
    ::unlink(tmp.c_str());
    return reason.empty() ? "write failed" : reason;
  }
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

bool isDone(const LudexNetworkObject& record) { return record.status == ID_STATUS::DELETE; }

}  // namespace

LudexQueueJournal::LudexQueueJournal(Paths paths, const LudexNetworkDatabase& loaded, End end)
    : paths_(std::move(paths)) {
  for (const auto& record : loaded.queue) {
    // Done records are not carried into the next snapshot.
    if (isDone(*record) || records_.count(record->rowId) != 0) continue;
    records_[record->rowId] = engine::dumpJson(engine::toJson(*record));
    order_.push_back(record->rowId);
  }
  requestId_ = loaded.requestId;
  fd_ = ::open(paths_.journal.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) engine::log::error("[LudexNetwork] Could not open the queue journal");
  const off_t size = fd_ >= 0 ? ::lseek(fd_, 0, SEEK_END) : 0;
  reservedBytes_ = size > 0 ? static_cast<size_t>(size) : 0;
  // A batch cut short by a kill is written over, so that no line of this run joins its text.
  journalBytes_ = std::min(end.committed, reservedBytes_);
  writtenBytes_ = std::clamp(end.written, journalBytes_, reservedBytes_);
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

uint64_t LudexQueueJournal::append(Batch batch) {
  uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    waiting_.batches.push_back(std::move(batch));
    ticket = ++submitted_;
  }
  wake_.notify_all();
  return ticket;
}

uint64_t LudexQueueJournal::saveCache(std::string text) {
  uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    waiting_.cache = std::move(text);
    ticket = ++submitted_;
  }
  wake_.notify_all();
  return ticket;
}

uint64_t LudexQueueJournal::requestCompaction() {
  uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    waiting_.compact = true;
    ticket = ++submitted_;
  }
  wake_.notify_all();
  return ticket;
}

bool LudexQueueJournal::compact() {
  waitFor(requestCompaction());
  std::lock_guard lock(mutex_);
  return lastCompactOk_;
}

void LudexQueueJournal::setFoldBytes(size_t bytes) { foldBytes_ = bytes; }

uint64_t LudexQueueJournal::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void LudexQueueJournal::waitFor(uint64_t ticket) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return finished_ >= ticket; });
}

void LudexQueueJournal::wait() {
  std::unique_lock lock(mutex_);
  const uint64_t target = submitted_;
  done_.wait(lock, [&] { return finished_ >= target && !folding_; });
}

void LudexQueueJournal::run() {
  for (;;) {
    Work work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || submitted_ > finished_; });
      if (submitted_ == finished_ && stopping_) return;
      work = std::move(waiting_);
      waiting_ = Work{};
      work.upTo = submitted_;
    }
    // The cache first: it was handed over before every batch taken with it, or at the same
    // moment, so that the queue on disk is never ahead of the cache.
    if (work.cache) writeCache(*work.cache);
    if (work.compact) {
      // The snapshot holds these batches once it is on disk: the journal is flushed only when
      // the snapshot could not be written.
      writeBatches(work.batches, false);
      const bool ok = writeSnapshot(true);
      if (!ok && !work.batches.empty()) flushJournal();
      publish(work.upTo, &ok, false);
      continue;
    }
    writeBatches(work.batches, true);
    // A journal much longer than the snapshot is folded into it, after the batches count as
    // on disk: a request waiting for them need not wait for the folding too.
    const bool grown = journalBytes_ > std::max(foldBytes_.load(), 2 * snapshotBytes_);
    publish(work.upTo, nullptr, grown);
    if (!grown) continue;
    writeSnapshot(false);
    publish(work.upTo, nullptr, false);
  }
}

void LudexQueueJournal::publish(uint64_t upTo, const bool* compacted, bool folding) {
  {
    std::lock_guard lock(mutex_);
    finished_ = upTo;
    folding_ = folding;
    if (compacted) lastCompactOk_ = *compacted;
  }
  done_.notify_all();
}

void LudexQueueJournal::writeCache(const std::string& text) {
  const std::string failure = replaceFile(paths_.cache, text);
  if (!failure.empty()) {
    // The platform log, whatever the SDK's level; the next save writes the record again.
    engine::log::warning("Failed to save Ludex cache (This can happen sometimes): " + failure);
  }
}

void LudexQueueJournal::writeBatches(const std::vector<Batch>& batches, bool flush) {
  if (batches.empty()) return;
  std::string lines;
  for (const Batch& batch : batches) {
    for (const Put& put : batch.puts) {
      if (put.done) {
        records_.erase(put.rowId);
      } else {
        if (records_.count(put.rowId) == 0) order_.push_back(put.rowId);
        records_[put.rowId] = put.text;
      }
      lines += "P ";
      lines += put.text;
      lines += '\n';
    }
    for (int32_t rowId : batch.removed) {
      lines += "D " + std::to_string(rowId) + '\n';
    }
    requestId_ = batch.requestId;
    lines += "I " + std::to_string(batch.requestId) + '\n';
  }
  if (fd_ < 0 || !reserve(journalBytes_ + lines.size()) ||
      !writeAt(fd_, lines.data(), lines.size(), journalBytes_)) {
    engine::log::error("[LudexNetwork] Could not write the queue journal");
    return;
  }
  // Written whole, the batches stay in the journal even when the flush fails: the next batch
  // must not be written over their commit lines.
  journalBytes_ += lines.size();
  writtenBytes_ = std::max(writtenBytes_, journalBytes_);
  if (flush && !flushJournal())
    engine::log::error("[LudexNetwork] Could not flush the queue journal");
}

bool LudexQueueJournal::flushJournal() { return fd_ >= 0 && ::fdatasync(fd_) == 0; }

bool LudexQueueJournal::reserve(size_t bytes) {
  if (bytes <= reservedBytes_) return true;
  // Grown by doubling, so that few flushes change the file's size.
  const size_t size = std::max({bytes, 2 * reservedBytes_, MIN_RESERVE_BYTES});
  if (!writeZeros(fd_, reservedBytes_, size)) return false;
  reservedBytes_ = size;
  return true;
}

bool LudexQueueJournal::writeSnapshot(bool shrink) {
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
  if (!replaceFile(paths_.snapshot, encoded).empty()) {
    engine::log::error("[LudexNetwork] Could not save queue");
    return false;
  }
  snapshotBytes_ = encoded.size();
  // The journal's batches are in the snapshot now; replaying them onto it changes nothing, so a
  // journal that could not be emptied is only written on.
  if (fd_ >= 0 && !emptyJournal(shrink)) {
    engine::log::error("[LudexNetwork] Could not empty the queue journal");
  }
  return true;
}

bool LudexQueueJournal::emptyJournal(bool shrink) {
  const size_t head = std::min(writtenBytes_, kHead);
  const bool zeroed = !shrink && writeZeros(fd_, 0, head) && ::fdatasync(fd_) == 0 &&
                      writeZeros(fd_, head, writtenBytes_) && ::fdatasync(fd_) == 0;
  if (!zeroed) {
    // Emptied whole when asked to, or when zeroing failed. Not flushed: should the old length
    // come back, its batches replay onto the snapshot that holds them, changing nothing; the
    // next batch's flush carries the new length.
    if (::ftruncate(fd_, 0) != 0) return false;
    reservedBytes_ = 0;
  }
  journalBytes_ = 0;
  writtenBytes_ = 0;
  return true;
}

LudexQueueJournal::End LudexQueueJournal::replay(const std::string& journalText,
                                                 LudexNetworkDatabase& db, size_t* faults) {
  size_t skipped = 0;
  End end;
  end.written = std::min(journalText.find('\0'), journalText.size());
  // The records and removals of the batch being read, applied at its commit line.
  std::vector<std::shared_ptr<LudexNetworkObject>> puts;
  std::vector<int32_t> removed;
  auto apply = [&](int32_t requestId) {
    for (auto& record : puts) {
      // New row ids must stay unique even when a batch names a row past its counter.
      db.requestId = std::max(db.requestId, record->rowId);
      auto found = db.dictionary.find(record->rowId);
      if (found != db.dictionary.end()) {
        // A record keeps the key it was sent under.
        if (record->idempotencyKey.empty()) {
          record->idempotencyKey = found->second->idempotencyKey;
        }
        *found->second = std::move(*record);
      } else {
        LudexNetworkDatabase::repair(*record);  // a key of its own, if it has none
        db.dictionary[record->rowId] = record;
        db.queue.push_back(record);
      }
    }
    for (int32_t rowId : removed) {
      auto found = db.dictionary.find(rowId);
      if (found == db.dictionary.end()) continue;
      const auto record = found->second;
      db.dictionary.erase(found);
      std::erase(db.queue, record);
    }
    db.requestId = std::max(db.requestId, requestId);
    puts.clear();
    removed.clear();
  };
  size_t start = 0;
  while (start < end.written) {
    const size_t lineEnd = journalText.find('\n', start);
    if (lineEnd == std::string::npos || lineEnd > end.written) {
      ++skipped;  // cut short while it was written
      break;
    }
    const std::string_view line(journalText.data() + start, lineEnd - start);
    start = lineEnd + 1;
    if (line.size() < 2 || line[1] != ' ') {
      ++skipped;
      continue;
    }
    const std::string rest(line.substr(2));
    int32_t number = 0;
    const bool isNumber = engine::text::tryParseInt(rest, number);
    if (line[0] == 'P') {
      auto json = engine::parseJson(rest);
      auto record = std::make_shared<LudexNetworkObject>();
      if (!json || !json->is_object() || !engine::fromJson(*json, *record)) {
        ++skipped;
        continue;
      }
      const bool keyless = record->idempotencyKey.empty();
      if (!LudexNetworkDatabase::repair(*record)) ++skipped;
      if (keyless) record->idempotencyKey.clear();  // given when the batch is applied
      puts.push_back(std::move(record));
    } else if (line[0] == 'D' && isNumber) {
      removed.push_back(number);
    } else if (line[0] == 'I' && isNumber) {
      apply(number);
      end.committed = start;
    } else {
      ++skipped;
    }
  }
  skipped += puts.size() + removed.size();  // a batch that never committed
  if (faults) *faults = skipped;
  return end;
}

}  // namespace ludex
