/*
 * Reads and replaces whole files below a root folder, either at once or through a background
 * thread. Names pass pathOf() first, and the normalised path it returns is also the key under
 * which the worker queues content. Reads, direct writes, removals and moves settle that path
 * before touching the disk, so they cannot overtake a queued write. Both kinds of write end in
 * writeFile(), which fills a temporary file and renames it over the target. The worker, the rename
 * hook and the process-wide store each have their own mutex.
 */
#include "engine/storage/FileStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/storage/DataFolder.h"
#include "engine/util/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Shared by all stores of the process: together with the pid it gives two simultaneous writes of
// one target different temporary names.
std::atomic<unsigned long long> g_tmpCounter{0};

struct RenameHook {
  std::mutex mutex;
  std::function<void(const fs::path&)> hook;
};

RenameHook& renameHook() {
  static RenameHook h;
  return h;
}

void runRenameHook(const fs::path& tmp) {
  // Copied under the lock and called after its release, so a hook may itself call
  // setBeforeRenameHook() without a deadlock.
  std::function<void(const fs::path&)> hook;
  {
    RenameHook& h = renameHook();
    std::lock_guard lock(h.mutex);
    hook = h.hook;
  }
  if (hook) hook(tmp);
}

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// A refused name comes from outside; only printable bytes of it reach the log.
std::string printable(std::string_view name) {
  std::string text = "\"";
  for (char c : name) text += (c >= 0x20 && c < 0x7f) ? c : '?';
  return text + "\"";
}

std::string errnoText() { return std::strerror(errno); }

long long unixSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  // += appends to the last name as it is, where / would begin a new path component.
  result += std::string(suffix);
  return result;
}

bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the data: if 4 of 10 bytes went out, the loop goes on with the
    // remaining 6.
    content.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A rename changes the folder, not the file, so the folder needs its own fsync before the new name
// is sure to survive a power cut.
bool syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// Runs queued writes one at a time on its own thread; a newer write to a pending target replaces
// the queued content in place.
class FileStore::Worker {
 public:
  Worker() : thread_([this] { run(); }) {}

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex so that run() cannot miss it between testing its condition and going
      // to sleep. The loop leaves only once order_ is empty, so join() waits for the queued
      // writes.
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void enqueue(fs::path target, std::string content) {
    {
      std::lock_guard lock(mutex_);
      // A target stands in order_ exactly when it has an entry in pending_. Queuing A, B and then
      // A again gives the order A, B, with A written once with its second content.
      auto [it, added] = pending_.try_emplace(target);
      it->second = std::move(content);
      if (added) order_.push_back(std::move(target));
    }
    wake_.notify_one();
  }

  void flush() {
    std::unique_lock lock(mutex_);
    // The whole queue must be empty at the moment of waking, so writes queued by other threads
    // during the wait prolong it.
    idle_.wait(lock, [this] { return order_.empty() && !inFlight_; });
  }

  void settle(const fs::path& target) {
    std::unique_lock lock(mutex_);
    // Both places have to be checked: a target leaves pending_ when its write begins, not when it
    // ends.
    idle_.wait(lock, [&] { return !pending_.contains(target) && inFlight_ != target; });
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !order_.empty(); });
      if (order_.empty()) return;  // stopping, and everything is written
      // The target becomes in-flight under the same lock that takes it out of the queue, so
      // flush() and settle() never see it in neither place.
      inFlight_ = std::move(order_.front());
      order_.pop_front();
      // Taking the entry out hands over the content without a copy. A new write to this target
      // during the disk work gets a fresh entry and runs afterwards.
      const auto node = pending_.extract(*inFlight_);
      // Released for the disk work, so that enqueue() does not wait for an fsync.
      lock.unlock();
      // An exception leaving the thread function would end the process.
      try {
        FileStore::writeFile(*inFlight_, node.mapped());
      } catch (const std::exception& e) {
        log::error("file store: could not write " + quoted(*inFlight_) + ": " + e.what());
      }
      lock.lock();
      inFlight_.reset();
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<fs::path> order_;
  std::map<fs::path, std::string> pending_;
  std::optional<fs::path> inFlight_;
  bool stopping_ = false;
  std::thread thread_;  // last, so it starts after the state above exists
};

FileStore::FileStore(fs::path root) : root_(std::move(root).lexically_normal()) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  if (ec) log::error("file store: could not create " + quoted(root_) + ": " + ec.message());
}

FileStore::~FileStore() {
  // Destroying the worker drains its queue.
  std::lock_guard lock(workerMutex_);
  worker_.reset();
}

const fs::path& FileStore::root() const { return root_; }

// Checks the name before it is joined to the root. "saves/" is refused for lacking a file name,
// and "a/../b" for its ".." although it would stay inside. "a/./b" is accepted and normalised to
// root/a/b, so different spellings of one file share one queue entry.
std::optional<fs::path> FileStore::pathOf(std::string_view name) const {
  const char* fault = nullptr;
  const fs::path relative(name);
  if (name.empty()) {
    fault = "it is empty";
  } else if (name.find('\0') != std::string_view::npos) {
    // The system calls take C strings and would cut the name at the zero byte, reaching a
    // different file.
    fault = "it holds a zero byte";
  } else if (relative.has_root_path()) {
    fault = "it is absolute";
  } else if (!relative.has_filename() || relative.filename() == ".") {
    fault = "it names no file";
  } else {
    for (const fs::path& part : relative) {
      if (part == "..") fault = "it leads out of the folder";
    }
  }
  if (fault) {
    log::error("file store: refused the name " + printable(name) + " because " + fault);
    return std::nullopt;
  }
  return (root_ / relative).lexically_normal();
}

// With create false this returns null while nothing was queued yet, so a store used only
// synchronously starts no thread.
FileStore::Worker* FileStore::worker(bool create) {
  std::lock_guard lock(workerMutex_);
  if (!worker_ && create) worker_ = std::make_unique<Worker>();
  return worker_.get();
}

void FileStore::settle(const fs::path& target) {
  if (Worker* w = worker(false)) w->settle(target);
}

bool FileStore::exists(std::string_view name) {
  const auto target = pathOf(name);
  if (!target) return false;
  settle(*target);
  std::error_code ec;
  return fs::is_regular_file(*target, ec);
}

std::optional<std::string> FileStore::readText(std::string_view name) {
  const auto target = pathOf(name);
  if (!target) return std::nullopt;
  settle(*target);
  const int fd = ::open(target->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT)
      log::error("file store: could not open " + quoted(*target) + ": " + errnoText());
    return std::nullopt;
  }
  std::string content;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      content.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      // What was read so far is dropped, so a caller gets the whole content or nothing.
      log::error("file store: could not read " + quoted(*target) + ": " + errnoText());
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return content;
}

bool FileStore::writeText(std::string_view name, std::string_view content) {
  const auto target = pathOf(name);
  if (!target) return false;
  // Without this an older queued write could land after this one and bring back its content.
  settle(*target);
  return writeFile(*target, content);
}

// Static and without store state, because it runs on the worker's thread as well as on the
// caller's. The temporary file lies beside the target, which keeps the rename within one folder.
bool FileStore::writeFile(const fs::path& target, std::string_view content) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  const fs::path tmp = withSuffix(target, ".tmp-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(g_tmpCounter.fetch_add(1)));
  const auto fail = [&](std::string_view step) {
    log::error("file store: could not write " + quoted(target) + " (" + std::string(step) +
               "): " + errnoText());
    ::unlink(tmp.c_str());
    return false;
  };
  // The replacement keeps the permissions of the file it replaces (a private file stays private).
  struct stat existing {};
  const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  // O_EXCL refuses a temporary name that already exists instead of writing into it.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return fail("create");
  if (!writeAll(fd, content) || ::fsync(fd) != 0) {
    // close may change errno, and fail() reports the cause from it.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("write");
  }
  if (::close(fd) != 0) return fail("close");
  runRenameHook(tmp);
  if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("rename");
  if (!syncFolder(target.parent_path())) {
    // The new content is in place but may not survive a power cut.
    log::error("file store: could not flush the folder of " + quoted(target) + ": " + errnoText());
    return false;
  }
  return true;
}

bool FileStore::remove(std::string_view name) {
  const auto target = pathOf(name);
  if (!target) return false;
  settle(*target);
  std::error_code ec;
  // Looks at a link itself and not at what it points to, so a dangling link can be removed too.
  // Folders are refused.
  const auto status = fs::symlink_status(*target, ec);
  if (!fs::exists(status) || fs::is_directory(status)) return false;
  const bool removed = fs::remove(*target, ec);
  if (ec) log::error("file store: could not remove " + quoted(*target) + ": " + ec.message());
  return removed;
}

std::optional<fs::path> FileStore::moveAside(std::string_view name) {
  const auto target = pathOf(name);
  if (!target) return std::nullopt;
  settle(*target);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(*target, ec))) return std::nullopt;
  const fs::path base = withSuffix(*target, ".bad-" + std::to_string(unixSeconds()));
  fs::path aside = base;
  // The first free name is taken: after "x.bad-100" come "x.bad-100-1" and "x.bad-100-2".
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
    aside = withSuffix(base, "-" + std::to_string(n));
  }
  fs::rename(*target, aside, ec);
  if (ec) {
    log::error("file store: could not move " + quoted(*target) + " aside: " + ec.message());
    return std::nullopt;
  }
  return aside;
}

namespace {

// The pid of "<name>.tmp-<pid>-<n>", or 0 for any other name.
pid_t temporaryWriter(const std::string& fileName) {
  // For "a.json.tmp-123-4" the rest is "123-4" and the dash is at 3, which gives 123. The last
  // marker counts, since the file's own name may contain the same text.
  const size_t at = fileName.rfind(".tmp-");
  if (at == std::string::npos) return 0;
  const std::string_view rest = std::string_view(fileName).substr(at + 5);
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  const auto digits = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // At most nine digits are accepted, so the number fits a 32-bit pid.
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) || dash > 9) return 0;
  return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
}

// Signal 0 sends nothing and only tests whether the process exists; EPERM means it does but
// belongs to someone else.
bool processRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

size_t FileStore::removeStaleTemporaries() {
  std::error_code ec;
  size_t removed = 0;
  uintmax_t bytes = 0;
  for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const pid_t writer = temporaryWriter(it->path().filename().string());
    // Files of running processes, this one included, may belong to a write still under way and are
    // left alone.
    if (writer <= 0 || processRuns(writer)) continue;
    const uintmax_t size = it->file_size(ec);
    if (fs::remove(it->path(), ec)) {
      ++removed;
      bytes += ec ? 0 : size;
    }
  }
  if (removed > 0) {
    log::info("file store: removed " + std::to_string(removed) +
              " temporary files left by interrupted writes (" + std::to_string(bytes) + " bytes)");
  }
  return removed;
}

// Returns before anything is written; a refused name or a failed write shows only in the log.
void FileStore::writeAsync(std::string_view name, std::string content) {
  const auto target = pathOf(name);
  if (!target) return;
  worker(true)->enqueue(*target, std::move(content));
}

void FileStore::flush() {
  if (Worker* w = worker(false)) w->flush();
}

void FileStore::setBeforeRenameHook(std::function<void(const fs::path& tmp)> hook) {
  RenameHook& h = renameHook();
  std::lock_guard lock(h.mutex);
  h.hook = std::move(hook);
}

namespace {

struct GlobalFiles {
  std::mutex mutex;
  std::unique_ptr<FileStore> store;
};

GlobalFiles& globalFiles() {
  static GlobalFiles g;
  return g;
}

}  // namespace

FileStore& files() {
  GlobalFiles& g = globalFiles();
  std::lock_guard lock(g.mutex);
  // Created under the lock, so that simultaneous first callers share one store and one queue.
  if (!g.store) g.store = std::make_unique<FileStore>(dataFolder());
  return *g.store;
}

void setFiles(std::unique_ptr<FileStore> store) {
  GlobalFiles& g = globalFiles();
  std::unique_ptr<FileStore> old;
  {
    std::lock_guard lock(g.mutex);
    old = std::exchange(g.store, std::move(store));
  }
  // The old store drains its queue outside the lock.
}

}  // namespace engine
