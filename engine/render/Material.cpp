/*
 * Looks up named floats by a linear search and builds the cut-off mask from two of them. Reads and
 * writes share the one search, so with duplicate names the first entry counts.
 */
#include "engine/render/Material.h"

#include "engine/content/DefinitionRegistry.h"

namespace engine {

ENGINE_REGISTER_DEFINITION(engine::Material, "Material");

MaterialFloat* Material::find(std::string_view property) {
  for (MaterialFloat& f : floats) {
    if (f.name == property) return &f;
  }
  return nullptr;
}

const MaterialFloat* Material::find(std::string_view property) const {
  return const_cast<Material*>(this)->find(property);
}

bool Material::hasFloat(std::string_view property) const { return find(property) != nullptr; }

float Material::getFloat(std::string_view property, float fallback) const {
  const MaterialFloat* f = find(property);
  return f != nullptr ? f->value : fallback;
}

void Material::setFloat(std::string_view property, float value) {
  if (MaterialFloat* f = find(property)) {
    f->value = value;
    return;
  }
  floats.push_back({std::string(property), value});
}

// A threshold of 0 still counts as set; a material with only smoothing yields nothing here, though
// cutoffMask would give it a threshold of 0.
std::optional<CutoffMask> Material::cutoff() const {
  if (!hasFloat(kCutoff)) return std::nullopt;
  return cutoffMask();
}

CutoffMask Material::cutoffMask(CutoffMask shape) const {
  shape.cutoff = getFloat(kCutoff);
  shape.smoothing = getFloat(kSmoothing);
  return shape;
}

}  // namespace engine
