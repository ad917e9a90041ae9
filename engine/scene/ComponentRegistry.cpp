/*
 * Keeps component types in two indexes over the same records: a sorted name map that owns them and
 * a type map that points into it. Lookups in either return null when nothing matches.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {

const Operation* ComponentType::operation(std::string_view opName) const {
  auto it = operations.find(opName);
  return it == operations.end() ? nullptr : &it->second;
}

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

// A name that is already present keeps its record, so pointers and operations obtained earlier
// stay usable; only the type is set again. The type map can hold raw pointers because the heap
// record does not move when the name map grows.
ComponentType& ComponentRegistry::insert(std::string name, std::type_index type) {
  auto it = byName_.find(name);
  if (it == byName_.end()) {
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    it = byName_.emplace(std::move(name), std::move(t)).first;
  }
  it->second->type = type;
  byType_[type] = it->second.get();
  return *it->second;
}

ComponentType* ComponentRegistry::find(std::string_view name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

ComponentType* ComponentRegistry::find(const std::type_info& type) {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::all() const {
  std::vector<const ComponentType*> out;
  for (const auto& [name, t] : byName_) out.push_back(t.get());
  return out;
}

}  // namespace engine
