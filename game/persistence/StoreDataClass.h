#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pondaro {

// The saved state of one farm object. Each saved kind decides what goes in the three lists; for
// an object that a holder recreates from a template, s[0] is the template's name.
struct StoreDataClass {
  std::vector<int32_t> i;
  std::vector<float> f;
  std::vector<std::string> s;

  template <class V>
  void fields(V& v) {
    v("i", i);
    v("f", f);
    v("s", s);
  }
  bool operator==(const StoreDataClass&) const = default;
};

}  // namespace pondaro
