#pragma once

#include "sdk/core/SessionStopPayload.h"

namespace ludex {

// Body of URL_SESSIONS for a checkpoint: `duration` counts from the previous checkpoint.
struct SessionCheckpointPayload : SessionStopPayload {
  SessionCheckpointPayload() { type = "checkpoint"; }
};

}  // namespace ludex
