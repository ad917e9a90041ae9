#pragma once

#include <string>

#include "apps/ludex-service/ErrorCode.h"
#include "engine/json/Json.h"

namespace ludex_service {

// What the service sends back for one request: an HTTP status and a JSON body. Protocol errors
// travel inside a 200 answer, because the client reads bodies only of successful exchanges.
struct ServiceAnswer {
  int status = 200;
  engine::Json body = engine::Json::object();

  // A success answer has "error": false and no "code" member (a "code" would make the client
  // treat it as an error).
  static ServiceAnswer success(engine::Json members = engine::Json::object());
  static ServiceAnswer failure(ErrorCode code, const std::string& message);
  static ServiceAnswer internalError();

  bool isError() const;
};

}  // namespace ludex_service
