#pragma once

#include <string>
#include <string_view>

namespace ludex {

// Files of the data folder that hold keys (the cache, the queue) are readable by their owner
// only. The file store keeps a file's permissions when it replaces it, so this only has to hold
// for the first version of each file.
class PrivateFile {
 public:
  // Before a write of the named file: makes an existing file the owner's only, or writes the
  // first version itself with that mode. True when it wrote the content.
  static bool prepare(std::string_view name, const std::string& content);
};

}  // namespace ludex
