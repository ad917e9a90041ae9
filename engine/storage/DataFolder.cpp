/*
 * Chooses the folder for the program's data, creates it and remembers it for the process. An
 * explicit path wins over the environment, and both go through made(), which turns them absolute
 * where it can. The remembered folder sits in one mutex-guarded optional that dataFolder() fills
 * on first use and setDataFolder() overwrites. writeProblem() stays apart from that state and
 * tests a folder by creating a small file in it.
 */
#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/util/Log.h"

namespace engine {
namespace {

constexpr const char* kFolderName = "pondaro";

// A variable that is set but empty counts as unset, so the next choice is tried.
std::optional<std::filesystem::path> environmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path defaultFolder() {
  // Relative values of XDG_DATA_HOME are invalid by the base-directory rules and are ignored.
  if (auto xdg = environmentPath("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
    return *xdg / kFolderName;
  }
  if (auto home = environmentPath("HOME")) return *home / ".local" / "share" / kFolderName;
  log::warning("neither XDG_DATA_HOME nor HOME is set; keeping data in the working directory");
  return std::filesystem::path(std::string(kFolderName) + "-data");
}

// A failed creation is only logged and the path is still returned; writeProblem() is the way to
// learn of it.
std::filesystem::path made(std::filesystem::path folder) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  if (!ec) folder = std::move(absolute);
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    log::error("could not create the data folder \"" + folder.string() + "\": " + ec.message());
  }
  return folder;
}

struct Current {
  std::mutex mutex;
  std::optional<std::filesystem::path> folder;
};

Current& current() {
  static Current c;
  return c;
}

}  // namespace

std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& override) {
  return made(override && !override->empty() ? *override : defaultFolder());
}

const std::filesystem::path& dataFolder() {
  Current& c = current();
  std::lock_guard lock(c.mutex);
  // Resolved under the lock, so that two threads asking first cannot both do it.
  if (!c.folder) c.folder = resolveDataFolder(std::nullopt);
  return *c.folder;
}

std::optional<std::string> writeProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    return "the folder \"" + folder.string() + "\" cannot be made";
  }
  const std::filesystem::path probe = folder / (".write-check-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "\"" + folder.string() + "\" cannot be written (" + std::strerror(errno) + ")";
  const bool written = ::write(fd, "ok", 2) == 2;
  // Saved here because close and unlink may overwrite errno.
  const int writeError = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!written) {
    return "\"" + folder.string() + "\" cannot be written (" + std::strerror(writeError) + ")";
  }
  return std::nullopt;
}

void setDataFolder(std::filesystem::path folder) {
  // The disk work comes before the lock, so callers of dataFolder() do not wait for it.
  std::filesystem::path resolved = made(std::move(folder));
  Current& c = current();
  std::lock_guard lock(c.mutex);
  c.folder = std::move(resolved);
}

}  // namespace engine
