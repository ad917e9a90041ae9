#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Definition.h"

namespace engine {

// A named float property of a material ("_Cutoff", "_Smoothing").
struct MaterialFloat {
  std::string name;
  float value = 0;
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("value", value);
  }
};

// How a mesh is shaded beyond its colour: the shader's name and its float properties. One asset
// is shared by every renderer that refers to its path, so a change shows on all of them at once.
class Material : public Definition<Material> {
 public:
  std::string shader;
  std::vector<MaterialFloat> floats;

  template <class V>
  void fields(V& v) {
    v("shader", shader);
    v("floats", floats);
  }

  bool hasFloat(std::string_view property) const;
  float getFloat(std::string_view property, float fallback = 0) const;
  // Adds the property when the material has none of that name.
  void setFloat(std::string_view property, float value);

 private:
  const MaterialFloat* find(std::string_view property) const;
};

}  // namespace engine
