#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ludex/LudexNetworkData.h"
#include "ludex/SharedRecord.h"
#include "sdk/core/ID_STATUS.h"

namespace ludex {

// One queued request: the unsigned body, the tag that picks its address and listener, and the
// context handed back to the listener.
struct LudexNetworkObject {
  ID_STATUS status = ID_STATUS::READY;
  int32_t rowId = 0;
  std::string json;
  std::string tag;
  std::shared_ptr<LudexNetworkData> data;
  int32_t retries = 0;
  // Sent as "Idempotency-Key" with every attempt of this request, also after it was queued again.
  std::string idempotencyKey;
  // Names the record's owner (a session's key) for the owner alone; the queue only carries it.
  std::string correlationId;

  template <class V>
  void fields(V& v) {
    v("status", status);
    v("rowId", rowId);
    v("json", json);
    v("tag", tag);
    v("data", data);
    v("retries", retries);
    v("idempotencyKey", idempotencyKey);
    v("correlationId", correlationId);
  }
};

}  // namespace ludex
