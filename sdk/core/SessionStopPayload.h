#pragma once

#include <cstdint>
#include <optional>

#include "sdk/core/SessionStartPayload.h"

namespace ludex {

// Body of URL_SESSIONS that stops a session: `timestamp` is the stop, `duration` the whole
// seconds on the system clock, or -1 to leave it to the service.
struct SessionStopPayload : SessionStartPayload {
  std::optional<int32_t> session_id;  // null while the start is unconfirmed

  SessionStopPayload() { type = "stop"; }

  template <class V>
  void fields(V& v) {
    SessionStartPayload::fields(v);
    v("session_id", session_id);
  }
};

}  // namespace ludex
