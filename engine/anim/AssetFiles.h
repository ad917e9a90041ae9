#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ResourceStore.h"
#include "engine/json/Json.h"

namespace engine {

class AssetReader;

// Finds and reads the files behind the resource paths of presentation assets (clips,
// controllers, effects, sounds, mixer groups) in the default resource store.
class AssetFiles {
 public:
  static std::optional<std::filesystem::path> find(std::string_view path, ResourceKind kind);
  // The file as error messages name it ("Showcase/Animations/Popup.json").
  static std::string displayName(const std::filesystem::path& file);
  // "<path>.json" parsed; a missing or malformed file logs one error naming it.
  static std::optional<Json> loadJson(std::string_view path, std::string_view kind);
  // The text of a JSON file; a malformed one logs one error naming it.
  static std::optional<Json> parseFile(const std::filesystem::path& file);

  // Lets the asset check read files whose "kind" is `kind` with `read`, counting the faults it
  // reports. Returns true, for use in a static initialiser.
  using Reader = std::function<void(const Json& document, const std::string& path, AssetReader&)>;
  static bool addCheck(std::string kind, Reader read);
};

}  // namespace engine
