/*
 * Adds an optional session id to the stop answer, visiting the inherited members first through an
 * explicit base call.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "sdk/core/SessionStopContents.h"

namespace ludex {

// Answer to a checkpoint.
struct SessionCheckpointContents : SessionStopContents {
  std::optional<int32_t> session_id;

  template <class V>
  void fields(V& v) {
    SessionStopContents::fields(v);
    v("session_id", session_id);
  }
};

}  // namespace ludex
