#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

// Finds and reads the files behind resource paths ("Showcase/Animations/Popup") for the
// presentation assets (clips, controllers, effects, sounds). The root is $PONDARO_ASSETS, else
// "assets" in the working folder, unless set explicitly.
class AssetFiles {
 public:
  static std::filesystem::path root();
  static void setRoot(std::filesystem::path root);

  // The first existing file of the path with one of the extensions (".json", ".wav", ...).
  // Paths that climb out of the root are refused.
  static std::optional<std::filesystem::path> find(std::string_view path,
                                                   std::initializer_list<std::string_view> extensions);
  static std::optional<std::string> readText(const std::filesystem::path& file);
  // "<path>.json" parsed; a missing or malformed file logs one error naming the file.
  static std::optional<Json> loadJson(std::string_view path, std::string_view kind);
};

}  // namespace engine
