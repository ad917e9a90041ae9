#pragma once

#include <memory>
#include <optional>

#include "engine/json/Json.h"
#include "engine/net/HttpRequest.h"

namespace ludex {

// The outcome of one exchange, handed to listeners.
struct RequestEvent {
  std::shared_ptr<engine::HttpRequest> request;
  bool isError = false;                  // the exchange did not complete successfully
  std::optional<engine::Json> response;  // the answer when it is a JSON object
  bool isStateCorrection = false;        // the answer carried a valid state correction
};

}  // namespace ludex
