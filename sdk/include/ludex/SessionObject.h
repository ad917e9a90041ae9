#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ludex/Checkpoint.h"
#include "ludex/OrderedMap.h"
#include "ludex/SharedRecord.h"

namespace ludex {

// One play session as the SDK measures it on its play-time clock and on the system clock.
struct SessionObject {
  std::optional<std::string> key;  // the name, or the identity number of the automatic session
  std::optional<int32_t> session_id;
  std::optional<int32_t> stopRowId;
  int32_t retries = 0;
  std::optional<int32_t> startRowId;
  bool wasPending = false;  // taken over from an earlier run
  float startTimeTimer = 0;
  float endTimeTimer = 0;
  std::optional<float> durationTimer;
  std::optional<int64_t> startTimeOs;
  std::optional<int64_t> endTimeOs;
  std::optional<int32_t> durationOs;
  std::optional<std::string> startTimestamp;
  std::optional<std::string> endTimestamp;
  bool isLocal = false;  // the last stop or checkpoint was queued before the start was confirmed
  OrderedMap<std::shared_ptr<Checkpoint>> checkpoints;
  std::optional<std::string> lastCheckpointKey;
  std::optional<int32_t> expectedDurationSeconds;
  // The last moment the session was known to be alive (a checkpoint or a focus loss): a session
  // taken over from a run that ended without stopping it is stopped there.
  std::optional<float> lastAliveTimer;
  std::optional<int64_t> lastAliveOs;

  template <class V>
  void fields(V& v) {
    v("key", key);
    v("session_id", session_id);
    v("stopRowId", stopRowId);
    v("retries", retries);
    v("startRowId", startRowId);
    v("wasPending", wasPending);
    v("startTimeTimer", startTimeTimer);
    v("endTimeTimer", endTimeTimer);
    v("durationTimer", durationTimer);
    v("startTimeOs", startTimeOs);
    v("endTimeOs", endTimeOs);
    v("durationOs", durationOs);
    v("startTimestamp", startTimestamp);
    v("endTimestamp", endTimestamp);
    v("isLocal", isLocal);
    v("checkpoints", checkpoints);
    v("lastCheckpointKey", lastCheckpointKey);
    v("expectedDurationSeconds", expectedDurationSeconds);
    v("lastAliveTimer", lastAliveTimer);
    v("lastAliveOs", lastAliveOs);
  }
};

using SessionMap = OrderedMap<std::shared_ptr<SessionObject>>;

}  // namespace ludex
