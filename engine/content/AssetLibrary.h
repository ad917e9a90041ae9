#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/DefinitionAsset.h"
#include "engine/content/ResourceStore.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class World;

// The content of one run: definition assets and templates loaded once from a resource store and
// shared. Definitions are shared objects whose run-time fields are changed in place; templates are
// object trees kept outside every scene (in a world that never runs), copied by
// World::instantiate.
class AssetLibrary {
 public:
  explicit AssetLibrary(ResourceStore store);
  ~AssetLibrary();
  AssetLibrary(const AssetLibrary&) = delete;
  AssetLibrary& operator=(const AssetLibrary&) = delete;

  // The run's library, made from ResourceStore::defaultRoot() on first use.
  static AssetLibrary& current();
  // Replaces the run's library (null: a default one on next use); returns the previous one.
  static std::shared_ptr<AssetLibrary> setCurrent(std::shared_ptr<AssetLibrary> library);

  const ResourceStore& store() const { return store_; }

  // The definition asset at the path, or null when there is none (a missing file is not a
  // fault; a malformed one is reported once).
  std::shared_ptr<DefinitionAsset> definition(std::string_view path);
  // Every definition asset below the folder, by path; the folder is listed once.
  std::vector<std::shared_ptr<DefinitionAsset>> definitions(std::string_view folder);
  template <class T>
  std::shared_ptr<T> load(std::string_view path);
  template <class T>
  std::vector<std::shared_ptr<T>> loadAll(std::string_view folder);

  // The template's root object (inactive, outside every scene), or null.
  GameObject* templateObject(std::string_view path);
  // Every template below the folder, by path.
  std::vector<GameObject*> templates(std::string_view folder);

  enum class TemplateState { Ready, Missing, Cycle, Broken };
  struct TemplateLookup {
    GameObject* object = nullptr;
    TemplateState state = TemplateState::Missing;
  };
  TemplateLookup findTemplate(std::string_view path);

  // A text resource, read once.
  std::shared_ptr<const std::string> text(std::string_view path);

  // Faults reported while loading from this library so far.
  size_t faultCount() const { return faults_; }
  void countFault() { ++faults_; }

  // The world that holds the templates (created on first use).
  World& templateWorld();

 private:
  struct TemplateSlot {
    Ref<GameObject> object;
    bool failed = false;
  };

  TemplateLookup loadTemplate(const std::string& path);

  ResourceStore store_;
  std::map<std::string, std::shared_ptr<DefinitionAsset>, std::less<>> definitions_;
  // Definition paths per listed folder: a scene of many objects that each ask for a folder's
  // definitions (every crop plot its crop kinds) reads the folder once.
  std::map<std::string, std::vector<std::string>, std::less<>> folders_;
  std::map<std::string, TemplateSlot, std::less<>> templates_;
  std::set<std::string, std::less<>> loadingTemplates_;
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> texts_;
  std::unique_ptr<World> templateWorld_;
  GameObject* templateHolder_ = nullptr;
  size_t faults_ = 0;
};

template <class T>
std::shared_ptr<T> AssetLibrary::load(std::string_view path) {
  return std::dynamic_pointer_cast<T>(definition(path));
}

template <class T>
std::vector<std::shared_ptr<T>> AssetLibrary::loadAll(std::string_view folder) {
  std::vector<std::shared_ptr<T>> out;
  for (auto& d : definitions(folder)) {
    if (auto t = std::dynamic_pointer_cast<T>(d)) out.push_back(std::move(t));
  }
  return out;
}

}  // namespace engine
