#pragma once

#include <string>

namespace engine {

// An authored asset of plain fields (items, tools, crops, settings), loaded from its JSON file
// once per run and shared by every reference to its resource path. Derive through Definition<T>.
class DefinitionAsset {
 public:
  virtual ~DefinitionAsset();

  // The file name without extension, e.g. "Coins".
  const std::string& name() const { return name_; }
  // The resource path, e.g. "Items/Coins".
  const std::string& path() const { return path_; }
  // The registered kind name, e.g. "ItemObj"; empty for an unregistered type.
  const std::string& kind() const;

 protected:
  DefinitionAsset() = default;
  DefinitionAsset(const DefinitionAsset&) = default;
  DefinitionAsset& operator=(const DefinitionAsset&) = default;

 private:
  friend class AssetLibrary;
  std::string name_;
  std::string path_;
};

}  // namespace engine
