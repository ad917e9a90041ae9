#pragma once

#include <cstdint>

namespace ludex {

// Window size of the web view on desktop systems.
struct WebViewWindowSize {
  int32_t width = 400;
  int32_t height = 800;

  template <class V>
  void fields(V& v) {
    v("width", width);
    v("height", height);
  }
};

}  // namespace ludex
