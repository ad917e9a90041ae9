#include "sdk/core/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "engine/storage/FileStore.h"

namespace ludex {

bool PrivateFile::prepare(std::string_view name, const std::string& content) {
  engine::FileStore& files = engine::files();
  const auto path = files.pathOf(name);
  if (!path) return false;
  // Checked once per file and store; later versions keep the mode.
  static std::set<std::string> prepared;
  const std::string key = path->string();
  if (prepared.count(key) != 0) return false;
  struct stat info {};
  if (::stat(path->c_str(), &info) == 0) {
    if ((info.st_mode & 0077) != 0) ::chmod(path->c_str(), 0600);
    prepared.insert(key);
    return false;
  }
  files.flush();  // a write under way would create it with the default mode
  const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool written = done == content.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (written) prepared.insert(key);
  return written;
}

}  // namespace ludex
