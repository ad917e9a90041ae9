#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Definition.h"
#include "engine/render/CutoffMask.h"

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

// How a sprite or image is shaded beyond its colour: the shader's name and its float
// properties. Authored inline on a renderer,
//   "material": {"floats": [{"name": "_Cutoff", "value": 2}, {"name": "_Smoothing", "value": 0.2}]}
// or as an asset of its own that several renderers share by path, so that a change shows on all
// of them at once. "_Cutoff" and "_Smoothing" bind to the cut-off shader every renderer draws.
class Material : public Definition<Material> {
 public:
  std::string shader;
  std::vector<MaterialFloat> floats;

  template <class V>
  void fields(V& v) {
    v("shader", shader);
    v("floats", floats);
  }

  static constexpr std::string_view kCutoff = "_Cutoff";
  static constexpr std::string_view kSmoothing = "_Smoothing";

  bool hasFloat(std::string_view property) const;
  float getFloat(std::string_view property, float fallback = 0) const;
  // Adds the property when the material has none of that name.
  void setFloat(std::string_view property, float value);
  // The cut-off shader of a renderer's own material: present once "_Cutoff" is set.
  std::optional<CutoffMask> cutoff() const;
  // The shader's threshold and smoothing (0 when not set) laid over `shape`'s pattern and grid.
  CutoffMask cutoffMask(CutoffMask shape = {}) const;

 private:
  MaterialFloat* find(std::string_view property);
  const MaterialFloat* find(std::string_view property) const;
};

}  // namespace engine
