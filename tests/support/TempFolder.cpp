/*
 * Creates an empty directory of its own for each TempFolder and deletes it with its contents on
 * destruction.
 */
#include "support/TempFolder.h"

#include <unistd.h>

#include <atomic>
#include <string>

namespace testing_support {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  // The process id separates parallel test processes, the counter separates folders within one.
  path_ = std::filesystem::temp_directory_path() /
          ("pondaro-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The overload with an error code reports failure without throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
