#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/RuntimeOptions.h"

namespace engine {

// Parses the program's flags; on a fault returns nothing and says why in `error`.
class CommandLine {
 public:
  static std::optional<RuntimeOptions> parse(const std::vector<std::string>& args,
                                             std::string& error);
  static std::optional<RuntimeOptions> parse(int argc, char** argv, std::string& error);
  static std::string usage();
};

}  // namespace engine
