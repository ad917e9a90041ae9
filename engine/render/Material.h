#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderQueue.h"

namespace engine {

// The named float properties of a renderer's shader, authored as
//   "material": {"floats": [{"name": "_Cutoff", "value": 2}, {"name": "_Smoothing", "value": 0.2}]}
// and set by code at run time. "_Cutoff" and "_Smoothing" bind to the cut-off shader that every
// renderer draws (see CutoffMask); other names are kept for code to read.
class Material {
 public:
  struct Float {
    std::string name;
    float value = 0;
    template <class V>
    void fields(V& v) {
      v("name", name);
      v("value", value);
    }
  };
  std::vector<Float> floats;

  template <class V>
  void fields(V& v) {
    v("floats", floats);
  }

  static constexpr std::string_view kCutoff = "_Cutoff";
  static constexpr std::string_view kSmoothing = "_Smoothing";

  void setFloat(std::string_view name, float value);
  // 0 when the property is not set.
  float getFloat(std::string_view name) const;
  bool hasFloat(std::string_view name) const;
  // The cut-off drawing applies: present once "_Cutoff" is set.
  std::optional<CutoffMask> cutoff() const;
};

}  // namespace engine
