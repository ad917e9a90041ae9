/*
 * Fills the components of a vector field from the JSON forms accepted for it, leaving the old
 * value wherever the document gives none.
 */
#include "engine/anim/AssetFieldReader.h"

namespace engine {

void AssetFieldReader::readNumbers(const Json& v, float* out, size_t least, size_t most) {
  if (v.is_number()) {
    if (auto f = r_.numberValue(v)) {
      for (size_t i = 0; i < least; ++i) out[i] = *f;
    }
    return;
  }
  if (v.is_object()) {
    static constexpr const char* kNames[] = {"x", "y", "z"};
    for (size_t i = 0; i < most; ++i) {
      if (auto it = v.find(kNames[i]); it != v.end()) {
        r_.at(kNames[i], [&] {
          if (auto f = r_.numberValue(*it)) out[i] = *f;
        });
      }
    }
    return;
  }
  if (!v.is_array() || v.size() < least || v.size() > most) {
    r_.fail("expected " + std::to_string(least) + " to " + std::to_string(most) + " numbers");
    return;
  }
  // Each element is stored on its own: with [1, "a", 3], x and z change, y keeps its value and the
  // fault names index 1.
  for (size_t i = 0; i < v.size(); ++i) {
    r_.context().atIndex(i, [&] {
      if (auto f = r_.numberValue(v[i])) out[i] = *f;
    });
  }
}

}  // namespace engine
