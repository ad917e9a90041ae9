/*
 * Finds an asset's kind name through the registry, by the object's run-time type.
 */
#include "engine/content/DefinitionAsset.h"

#include "engine/content/DefinitionRegistry.h"

namespace engine {

DefinitionAsset::~DefinitionAsset() = default;

const std::string& DefinitionAsset::kind() const {
  // Static, because a reference to it is returned.
  static const std::string none;
  const DefinitionType* t = DefinitionRegistry::instance().find(typeid(*this));
  return t == nullptr ? none : t->kind;
}

}  // namespace engine
