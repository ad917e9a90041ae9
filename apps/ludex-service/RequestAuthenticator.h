#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "apps/ludex-service/Endpoint.h"
#include "apps/ludex-service/ServiceAnswer.h"
#include "apps/ludex-service/ServiceStore.h"
#include "engine/json/Json.h"

namespace ludex_service {

// Admits a client request, in this order: a JSON object body (0), the application key (60),
// a "Signature" header (30), an integer "state" (40), the signature itself (20), a known device
// of this application (2, 70), and a fresh counter (50 with a correction). Admitting a request
// records its counter.
class RequestAuthenticator {
 public:
  struct Request {
    engine::Json body;
    int64_t state = 0;
    std::string keyText;
    std::optional<ServiceStore::Device> device;  // always set except for initialisation
  };

  RequestAuthenticator(ServiceStore& store, std::string appKey, std::string appSecret);

  std::variant<Request, ServiceAnswer> admit(Endpoint endpoint, const std::string& bodyText,
                                             const std::string* signature);

  const std::string& appKey() const { return appKey_; }

 private:
  std::optional<ServiceAnswer> checkDevice(Request& request);
  std::optional<ServiceAnswer> checkState(Request& request);

  ServiceStore& store_;
  std::string appKey_;
  std::string appSecret_;
};

}  // namespace ludex_service
