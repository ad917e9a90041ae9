#include "engine/render/Material.h"

#include "engine/content/DefinitionRegistry.h"

namespace engine {

ENGINE_REGISTER_DEFINITION(engine::Material, "Material");

const MaterialFloat* Material::find(std::string_view property) const {
  for (const MaterialFloat& f : floats) {
    if (f.name == property) return &f;
  }
  return nullptr;
}

bool Material::hasFloat(std::string_view property) const { return find(property) != nullptr; }

float Material::getFloat(std::string_view property, float fallback) const {
  const MaterialFloat* f = find(property);
  return f != nullptr ? f->value : fallback;
}

void Material::setFloat(std::string_view property, float value) {
  if (const MaterialFloat* f = find(property)) {
    const_cast<MaterialFloat*>(f)->value = value;
    return;
  }
  floats.push_back({std::string(property), value});
}

}  // namespace engine
