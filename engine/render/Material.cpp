#include "engine/render/Material.h"

namespace engine {

void Material::setFloat(std::string_view name, float value) {
  for (Float& f : floats) {
    if (f.name == name) {
      f.value = value;
      return;
    }
  }
  floats.push_back({std::string(name), value});
}

float Material::getFloat(std::string_view name) const {
  for (const Float& f : floats) {
    if (f.name == name) return f.value;
  }
  return 0;
}

bool Material::hasFloat(std::string_view name) const {
  for (const Float& f : floats) {
    if (f.name == name) return true;
  }
  return false;
}

std::optional<CutoffMask> Material::cutoff() const {
  if (!hasFloat(kCutoff)) return std::nullopt;
  return CutoffMask{getFloat(kCutoff), getFloat(kSmoothing)};
}

}  // namespace engine
