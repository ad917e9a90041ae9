/*
 * Holds one DefinitionType per kind name, found by name or by C++ type; the type map points into
 * entries that the name map owns.
 */
#include "engine/content/DefinitionRegistry.h"

namespace engine {

DefinitionRegistry& DefinitionRegistry::instance() {
  static DefinitionRegistry registry;
  return registry;
}

DefinitionType& DefinitionRegistry::insert(std::string kind, std::type_index type) {
  // Registering a kind again reuses its entry, so pointers handed out by find() stay valid.
  auto it = byKind_.find(kind);
  if (it == byKind_.end()) {
    auto t = std::make_unique<DefinitionType>();
    t->kind = kind;
    it = byKind_.emplace(std::move(kind), std::move(t)).first;
  }
  it->second->type = type;
  byType_[type] = it->second.get();
  return *it->second;
}

const DefinitionType* DefinitionRegistry::find(std::string_view kind) const {
  auto it = byKind_.find(kind);
  return it == byKind_.end() ? nullptr : it->second.get();
}

const DefinitionType* DefinitionRegistry::find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine
