#pragma once

#include <variant>

#include "apps/ludex-service/RequestAuthenticator.h"
#include "apps/ludex-service/ServiceAnswer.h"
#include "apps/ludex-service/ServiceClock.h"
#include "apps/ludex-service/ServiceConfig.h"
#include "apps/ludex-service/ServiceStore.h"

namespace ludex_service {

// Session start, checkpoint and stop. Coins are paid at the stop for the accepted duration
// (the client's, bounded by the service's own measure, or that measure when the client reports
// -1), within the caps.
class SessionEndpoint {
 public:
  // Seconds a reported duration may exceed the service's own measure (the client's tolerance).
  static constexpr double kDurationTolerance = 5.0;

  SessionEndpoint(ServiceStore& store, const ServiceConfig& config, const ServiceClock& clock);

  ServiceAnswer handle(RequestAuthenticator::Request& request);

 private:
  ServiceAnswer start(RequestAuthenticator::Request& request);
  ServiceAnswer checkpoint(RequestAuthenticator::Request& request, ServiceStore::Session& session);
  ServiceAnswer stop(RequestAuthenticator::Request& request, ServiceStore::Session& session);
  // The open session named by "session_id", or the answer refusing the request.
  std::variant<ServiceStore::Session, ServiceAnswer> openSession(
      const RequestAuthenticator::Request& request);
  double acceptedDuration(const engine::Json& body, int64_t since) const;

  ServiceStore& store_;
  const ServiceConfig& config_;
  const ServiceClock& clock_;
};

}  // namespace ludex_service
