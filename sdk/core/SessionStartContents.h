#pragma once

#include <cstdint>
#include <optional>

#include "sdk/core/LudexContents.h"

namespace ludex {

// Answer to a session start.
struct SessionStartContents : LudexContents {
  std::optional<int32_t> session_id;

  template <class V>
  void fields(V& v) {
    LudexContents::fields(v);
    v("session_id", session_id);
  }
};

}  // namespace ludex
