#pragma once

#include <vector>

namespace engine {

// One key of a curve: the value at a time.
struct CurveKey {
  float time = 0;
  float value = 0;
  template <class V>
  void fields(V& v) {
    v("time", time);
    v("value", value);
  }
};

// An authored curve: keys in any order, evaluated piecewise linearly and held flat beyond the
// first and the last key. A curve without keys reads `fallback` everywhere.
struct Curve {
  std::vector<CurveKey> keys;
  float fallback = 1;

  template <class V>
  void fields(V& v) {
    v("keys", keys);
    v("fallback", fallback);
  }

  float Evaluate(float time) const;
};

}  // namespace engine
