/*
 * Handles the three session requests, chosen by the body's "type". A start inserts a row and
 * returns its id; checkpoint and stop first load the open session with that id for the requesting
 * device, then work out the accepted duration. A checkpoint only raises the count and moves the
 * mark, while a stop turns the whole span and the checkpoint count into coins.
 */
#include "apps/ludex-service/SessionEndpoint.h"

#include <algorithm>
#include <cmath>

#include "apps/ludex-service/BodyMembers.h"
#include "apps/ludex-service/LudexContents.h"

namespace ludex_service {

// Store, config and clock are held by reference and have to outlive the endpoint.
SessionEndpoint::SessionEndpoint(ServiceStore& store, const ServiceConfig& config,
                                 const ServiceClock& clock)
    : store_(store), config_(config), clock_(clock) {}

ServiceAnswer SessionEndpoint::handle(RequestAuthenticator::Request& request) {
  const auto type = BodyMembers::text(request.body, "type");
  if (type == "start") return start(request);
  if (type != "stop" && type != "checkpoint") {
    return ServiceAnswer::failure(ErrorCode::Default, "Unknown session type");
  }
  auto found = openSession(request);
  if (auto* refusal = std::get_if<ServiceAnswer>(&found)) return *refusal;
  // Refers into found, which therefore stays alive until stop or checkpoint has returned.
  auto& session = std::get<ServiceStore::Session>(found);
  return type == "stop" ? stop(request, session) : checkpoint(request, session);
}

ServiceAnswer SessionEndpoint::start(RequestAuthenticator::Request& request) {
  ServiceStore::Session session;
  session.deviceKey = request.device->deviceKey;
  session.name = BodyMembers::text(request.body, "name");
  session.expectedDuration = BodyMembers::number(request.body, "duration");
  session.startTimestamp = BodyMembers::text(request.body, "timestamp");
  session.startedAt = clock_();
  const int64_t id = store_.insertSession(session);
  engine::Json members = LudexContents::of(config_, request.device->coins, request.state);
  members["session_id"] = id;
  return ServiceAnswer::success(std::move(members));
}

std::variant<ServiceStore::Session, ServiceAnswer> SessionEndpoint::openSession(
    const RequestAuthenticator::Request& request) {
  const auto id = BodyMembers::integer(request.body, "session_id");
  std::optional<ServiceStore::Session> session;
  if (id) session = store_.findSession(*id, request.device->deviceKey);
  // One answer covers a missing id, an unknown id and a session of another device, so the client
  // can't tell them apart.
  if (!session) return ServiceAnswer::failure(ErrorCode::NoSessionStart, "Session not started");
  if (session->completed()) {
    return ServiceAnswer::failure(ErrorCode::SessionAlreadyCompleted, "Session already completed");
  }
  return *session;
}

double SessionEndpoint::acceptedDuration(const engine::Json& body, int64_t since) const {
  // The service pays no more time than passed on its own clock since the mark, within the
  // client's tolerance.
  const auto measured = static_cast<double>(std::max<int64_t>(0, clock_() - since));
  // With 58 seconds measured, a report of 65 is cut to 63 and a report of 40 stands. A missing,
  // negative or non-finite report gives 58.
  const auto reported = BodyMembers::number(body, "duration");
  if (reported && std::isfinite(*reported) && *reported >= 0) {
    return std::min(*reported, measured + kDurationTolerance);
  }
  return measured;
}

ServiceAnswer SessionEndpoint::checkpoint(RequestAuthenticator::Request& request,
                                          ServiceStore::Session& session) {
  const double duration = acceptedDuration(request.body, session.lastMarkAt);
  store_.addCheckpoint(session.id, clock_());
  engine::Json members = LudexContents::of(config_, request.device->coins, request.state);
  members["duration"] = duration;
  members["session_id"] = session.id;
  return ServiceAnswer::success(std::move(members));
}

ServiceAnswer SessionEndpoint::stop(RequestAuthenticator::Request& request,
                                    ServiceStore::Session& session) {
  const double duration = acceptedDuration(request.body, session.startedAt);
  session.stoppedAt = clock_();
  session.stopTimestamp = BodyMembers::text(request.body, "timestamp");
  session.duration = duration;
  session.coins = config_.award(duration, static_cast<int>(session.checkpoints));
  // Marks the session completed, so a later stop is refused by openSession and the coins are added
  // once. A failure between this write and addCoins is undone only if both run in one Transaction.
  store_.completeSession(session);
  store_.addCoins(session.deviceKey, session.coins);
  // request.device was read before addCoins, so the award is added here by hand: 10 held plus 2.5
  // awarded answers 12.5.
  const double balance = request.device->coins + session.coins;
  engine::Json members = LudexContents::of(config_, balance, request.state);
  members["duration"] = duration;
  return ServiceAnswer::success(std::move(members));
}

}  // namespace ludex_service
