#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ludex {

// Base of every answer of the service.
struct ErrorContents {
  std::optional<int32_t> code;
  bool error = false;
  std::optional<std::string> message;

  template <class V>
  void fields(V& v) {
    v("code", code);
    v("error", error);
    v("message", message);
  }
};

}  // namespace ludex
