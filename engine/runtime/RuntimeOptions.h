#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

// The program's command line, parsed.
struct RuntimeOptions {
  bool headless = false;
  bool help = false;
  bool dev = false;
  bool validateAssets = false;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> script;
  std::optional<uint64_t> seed;
  int frames = -1;  // -1: until quit
  // Flags meant for other layers ("--ludex-host URL" is stored as "ludex-host").
  std::map<std::string, std::string> settings;
};

}  // namespace engine
