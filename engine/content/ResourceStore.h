#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a resource is, which decides the file extensions that stand for it.
enum class ResourceKind {
  Template,    // scenes and templates: .json
  Definition,  // definition assets: .json
  Sprite,      // .svg, .png
  Sound,       // .wav, .ogg, .json (synthesised)
  Text,        // .txt, .html, .css, .js, .json, ...
};

struct ResourceEntry {
  std::string path;  // resource path without extension, e.g. "Items/Coins"
  std::filesystem::path file;
};

// The content folder. Resources are named by their path below the root without extension
// ("Prefabs/Crop", "Ludex/settings"); folders list every resource below them, subfolders
// included, ordered by path.
class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root);

  // --assets DIR (set through setDefaultRoot), else $PONDARO_ASSETS, else "assets" next to the
  // executable, else the source tree's "assets".
  static std::filesystem::path defaultRoot();
  static void setDefaultRoot(std::optional<std::filesystem::path> root);

  const std::filesystem::path& root() const { return root_; }

  // "Crops/" -> "Crops"; nothing for absolute paths, "..", or empty names.
  static std::optional<std::string> normalise(std::string_view path);
  static std::span<const std::string_view> extensions(ResourceKind kind);

  std::optional<std::filesystem::path> find(std::string_view path, ResourceKind kind) const;
  // Every resource of the kind below the folder ("" is the whole store), by path.
  std::vector<ResourceEntry> list(std::string_view folder, ResourceKind kind) const;
  // The file's path relative to the root, as error messages name it ("Prefabs/Crop.json").
  std::string displayName(const std::filesystem::path& file) const;
  static std::optional<std::string> readFile(const std::filesystem::path& file);

 private:
  std::filesystem::path root_;
};

}  // namespace engine
