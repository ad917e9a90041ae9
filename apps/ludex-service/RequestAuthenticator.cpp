/*
 * Checks a client request step by step and yields either the admitted Request or the answer that
 * refuses it. admit does the body, key and signature checks, then passes the same Request to
 * checkDevice, which loads the stored device, and to checkState, which needs that device to judge
 * the counter. Both helpers return nullopt to let the request go on. The counter is stored last,
 * so a request refused by an earlier check uses up no counter.
 */
#include "apps/ludex-service/RequestAuthenticator.h"

#include <limits>

#include "apps/ludex-service/BodyMembers.h"
#include "apps/ludex-service/SigningKey.h"
#include "apps/ludex-service/StateCorrection.h"
#include "apps/ludex-service/StateWindow.h"

namespace ludex_service {
namespace {

// state - high without overflow; gaps too large to spell saturate and find no correction.
int64_t gap(int64_t state, int64_t high) {
  // A state of 7 against a high of 10 gives -3. Overflow in either direction gives the minimum.
  int64_t result = 0;
  if (__builtin_sub_overflow(state, high, &result)) return std::numeric_limits<int64_t>::min();
  return result;
}

}  // namespace

RequestAuthenticator::RequestAuthenticator(ServiceStore& store, std::string appKey,
                                           std::string appSecret)
    : store_(store), appKey_(std::move(appKey)), appSecret_(std::move(appSecret)) {}

std::variant<RequestAuthenticator::Request, ServiceAnswer> RequestAuthenticator::admit(
    Endpoint endpoint, const std::string& bodyText, const std::string* signature) {
  Request request;
  auto body = engine::parseJson(bodyText);
  if (!body || !body->is_object()) {
    return ServiceAnswer::failure(ErrorCode::Default, "Invalid JSON body");
  }
  request.body = std::move(*body);
  // An endpoint that need not carry the key is still refused when its body has a wrong one.
  if (carriesAppKey(endpoint) || request.body.contains("app_key")) {
    if (BodyMembers::text(request.body, "app_key") != appKey_) {
      return ServiceAnswer::failure(ErrorCode::InvalidApp, "Unknown application");
    }
  }
  if (signature == nullptr || signature->empty()) {
    return ServiceAnswer::failure(ErrorCode::MissingSignature, "Missing signature");
  }
  const auto state = BodyMembers::integer(request.body, "state");
  if (!state) return ServiceAnswer::failure(ErrorCode::MissingState, "Missing state");
  request.state = *state;
  // The key text depends on the body and the counter, so both must be read first. It is kept in
  // the request because checkState builds the correction from it. The signature is checked against
  // the text as received, since writing the parsed JSON out again could change spacing or member
  // order.
  request.keyText = SigningKey::keyText(appKey_, appSecret_, request.body, request.state);
  if (!SigningKey::verify(request.keyText, bodyText, *signature)) {
    return ServiceAnswer::failure(ErrorCode::InvalidSignature, "Invalid signature");
  }
  if (endpoint == Endpoint::Initialize) return request;
  if (auto refusal = checkDevice(request)) return *refusal;
  if (auto refusal = checkState(request)) return *refusal;
  return request;
}

// A missing or unusable "device_key" leaves the device empty and so gets the same refusal as an
// unknown one.
std::optional<ServiceAnswer> RequestAuthenticator::checkDevice(Request& request) {
  const auto deviceKey = BodyMembers::word(request.body, "device_key");
  if (deviceKey) request.device = store_.findDevice(*deviceKey);
  if (!request.device) return ServiceAnswer::failure(ErrorCode::NoDevice, "Unknown device");
  if (request.device->appKey != appKey_) {
    return ServiceAnswer::failure(ErrorCode::DeviceAppMismatch,
                                  "Device belongs to another application");
  }
  return std::nullopt;
}

// Requires request.device to be set, so it must follow checkDevice. An accepted counter goes both
// to the store and to the copy in the request, so later steps see the same values as the database.
std::optional<ServiceAnswer> RequestAuthenticator::checkState(Request& request) {
  ServiceStore::Device& device = *request.device;
  StateWindow window(device.stateHigh, device.stateSeen);
  if (window.accept(request.state)) {
    store_.updateDeviceState(device.deviceKey, window.high(), window.seen());
    device.stateHigh = window.high();
    device.stateSeen = window.seen();
    return std::nullopt;
  }
  ServiceAnswer answer = ServiceAnswer::failure(ErrorCode::InvalidState, "Invalid state");
  // Moves the client's counter up to the highest one accepted, so its next request is fresh.
  if (auto correction = StateCorrection::make(gap(request.state, window.high()), request.keyText)) {
    answer.body["state"] = correction->hash;
  }
  return answer;
}

}  // namespace ludex_service
