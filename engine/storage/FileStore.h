#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole files under one root folder. Names are relative paths inside the root; an absolute name
// or one with ".." is refused (logged), so outside input can never reach another folder.
// Writes are atomic: a crash leaves the old or the new content, never a mix.
class FileStore {
 public:
  explicit FileStore(std::filesystem::path root);
  // Waits for every pending asynchronous write.
  ~FileStore();
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  const std::filesystem::path& root() const;
  // The full path of a valid name, or nullopt (logged) for a refused one.
  std::optional<std::filesystem::path> pathOf(std::string_view name) const;

  // The operations below first wait for a pending asynchronous write of the same name, so they
  // always see or replace its result.
  bool exists(std::string_view name);
  // Nullopt when the file is missing (not logged) or cannot be read (logged).
  std::optional<std::string> readText(std::string_view name);
  // Writes "<name>.tmp-<pid>-<n>", flushes it to disk, renames it over the file and flushes the
  // folder. On any failure the temporary file is removed, the old file stays and false returns.
  bool writeText(std::string_view name, std::string_view content);
  // True when a file was removed.
  bool remove(std::string_view name);
  // Renames an unreadable file to "<name>.bad-<unix seconds>[-n]" and returns its new path.
  std::optional<std::filesystem::path> moveAside(std::string_view name);

  // Removes the temporary files that writers of earlier runs left when they were killed between
  // creating and renaming them ("<name>.tmp-<pid>-<n>" of a process that no longer runs), in
  // the whole folder; one log line when any went. Returns how many were removed.
  size_t removeStaleTemporaries();

  // Queues a write for the background worker. Writes run one at a time; of several pending
  // writes to one name only the latest is written.
  void writeAsync(std::string_view name, std::string content);
  // Returns once every write queued before the call is on disk.
  void flush();

  // Test hook: runs between flushing a temporary file and renaming it into place.
  static void setBeforeRenameHook(std::function<void(const std::filesystem::path& tmp)> hook);

 private:
  class Worker;
  static bool writeFile(const std::filesystem::path& target, std::string_view content);
  Worker* worker(bool create);
  void settle(const std::filesystem::path& target);

  std::filesystem::path root_;
  std::mutex workerMutex_;
  std::unique_ptr<Worker> worker_;  // started on the first asynchronous write
};

// The process-wide store, rooted at dataFolder() unless one was set.
FileStore& files();
// Replaces the process-wide store (null: the default again on next use).
void setFiles(std::unique_ptr<FileStore> store);

}  // namespace engine
