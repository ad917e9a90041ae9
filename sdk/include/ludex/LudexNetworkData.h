#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ludex/Checkpoint.h"
#include "ludex/SessionObject.h"
#include "ludex/SharedRecord.h"

namespace ludex {

// What a queued request carries back to its listener.
struct LudexNetworkData {
  std::optional<std::string> deviceKey;  // the device key when the request was made
  std::shared_ptr<SessionObject> sessionObject;
  std::shared_ptr<Checkpoint> checkpoint;

  template <class V>
  void fields(V& v) {
    v("deviceKey", deviceKey);
    v("sessionObject", sessionObject);
    v("checkpoint", checkpoint);
  }
};

}  // namespace ludex
