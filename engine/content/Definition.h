#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetLibrary.h"
#include "engine/content/DefinitionAsset.h"

namespace engine {

// Base of a definition asset type T. T declares its fields once and registers its kind:
//
//   class ItemObj : public engine::Definition<ItemObj> {
//    public:
//     int id = 0;
//     template <class V> void fields(V& v) { v("id", id); }
//   };
//   ENGINE_REGISTER_DEFINITION(ItemObj, "ItemObj");   // in ItemObj.cpp
//
// Every load of a path returns the same shared object for the whole run.
template <class T>
class Definition : public DefinitionAsset {
 public:
  static std::shared_ptr<T> loadAsset(const std::string& path) {
    return AssetLibrary::current().load<T>(path);
  }
  static std::vector<std::shared_ptr<T>> loadAll(std::string_view folder) {
    return AssetLibrary::current().loadAll<T>(folder);
  }
};

// Every definition of type T below the folder of the run's library, by path.
template <class T>
std::vector<std::shared_ptr<T>> loadAll(std::string_view folder) {
  return AssetLibrary::current().loadAll<T>(folder);
}

}  // namespace engine
