/*
 * Answers client requests and admin calls over one store and one configuration, both guarded by
 * one mutex. A client request passes through handle, which opens a transaction, has the
 * authenticator admit the request, and lets answerOnce either repeat a remembered answer or
 * dispatch to the endpoint's handler. The handlers take no lock and open no transaction
 * themselves, so they must be reached through handle. The admin calls lock for themselves.
 */
#include "apps/ludex-service/LudexService.h"

#include <cmath>

#include "apps/ludex-service/BodyMembers.h"
#include "apps/ludex-service/LudexContents.h"
#include "engine/crypto/Crypto.h"

namespace ludex_service {
namespace {

// Keeps what the body says and what was known before where it says nothing.
void keep(std::optional<std::string>& field, std::optional<std::string> reported) {
  // Empty text counts as nothing said, so a device that reports "" as its language keeps the "de"
  // known before; a client cannot clear a field this way.
  if (reported && !reported->empty()) field = std::move(reported);
}

// Serves both a new device, whose fields start out unset, and a known one, where only the members
// present in the body replace what is stored.
void takeProfile(ServiceStore::Device& device, const engine::Json& body) {
  keep(device.model, BodyMembers::text(body, "model"));
  keep(device.os, BodyMembers::text(body, "os"));
  keep(device.appName, BodyMembers::text(body, "app_name"));
  keep(device.appVersion, BodyMembers::text(body, "app_version"));
  keep(device.language, BodyMembers::text(body, "language"));
  keep(device.country, BodyMembers::text(body, "country"));
  keep(device.setupAge, BodyMembers::text(body, "setup_age"));
  keep(device.setupCountry, BodyMembers::text(body, "setup_country"));
  keep(device.setupLanguage, BodyMembers::text(body, "setup_language"));
}

}  // namespace

// The clock parameter is moved from in the first initialiser, so sessions_ has to be given clock_
// and not clock. Members are initialised in the order of their declaration, which must therefore
// put clock_ and store_ ahead of the members built from them.
LudexService::LudexService(const ServiceOptions& options, ServiceClock clock)
    : clock_(std::move(clock)),
      store_(options.db),
      authenticator_(store_, options.appKey, options.appSecret),
      sessions_(store_, config_, clock_) {}

ServiceAnswer LudexService::handle(Endpoint endpoint, const std::string& body,
                                   const std::string* signature,
                                   const std::string* idempotencyKey) {
  // Held for the whole request, so that looking up an idempotency key, doing the work and
  // remembering the answer are one step. Two concurrent requests with the same key cannot both
  // find it unused.
  std::lock_guard lock(mutex_);
  try {
    ServiceStore::Transaction transaction(store_);
    auto admitted = authenticator_.admit(endpoint, body, signature);
    ServiceAnswer answer =
        std::holds_alternative<ServiceAnswer>(admitted)
            ? std::get<ServiceAnswer>(admitted)
            : answerOnce(endpoint, std::get<RequestAuthenticator::Request>(admitted),
                         idempotencyKey);
    // Refusals reach this commit as well; only an exception skips it, and the client then gets the
    // internal error answer.
    transaction.commit();
    return answer;
  } catch (const std::exception&) {
    return ServiceAnswer::internalError();
  }
}

ServiceAnswer LudexService::answerOnce(Endpoint endpoint, RequestAuthenticator::Request& request,
                                       const std::string* idempotencyKey) {
  const bool keyed = idempotencyKey != nullptr && !idempotencyKey->empty();
  // Keys are the device's own; an initialisation has no device yet and names the application.
  const std::string scope =
      request.device ? request.device->deviceKey : "app:" + authenticator_.appKey();
  if (keyed) {
    if (auto first = store_.findAnswer(scope, *idempotencyKey)) {
      // Only answers with status 200 are stored, so the status need not be kept beside the body. A
      // stored text that does not parse is passed over, and the request is carried out as if it
      // were new.
      if (auto body = engine::parseJson(*first)) return ServiceAnswer{200, std::move(*body)};
    }
  }
  ServiceAnswer answer = dispatch(endpoint, request);
  // Refusals change nothing, so only what was done is remembered; a refused request may be
  // repeated after its cause is mended (a renewed key, a known session).
  if (keyed && answer.status == 200 && !answer.isError()) {
    // Runs inside the transaction opened by handle, so the remembered answer is committed together
    // with the changes it reports.
    store_.insertAnswer(scope, *idempotencyKey, engine::dumpJson(answer.body), clock_());
  }
  return answer;
}

ServiceAnswer LudexService::dispatch(Endpoint endpoint, RequestAuthenticator::Request& request) {
  switch (endpoint) {
    case Endpoint::Initialize:
      return initialize(request);
    case Endpoint::Sync:
      return sync(request);
    case Endpoint::Session:
      return sessions_.handle(request);
    case Endpoint::Events:
      return events(request);
    case Endpoint::Gifts:
      return gifts(request);
  }
  // Reached only by a value outside the enumeration, since the switch covers each named endpoint.
  return ServiceAnswer::failure(ErrorCode::Default, "Unknown endpoint");
}

std::string LudexService::freshKey() {
  // Sixteen random bytes give 32 hexadecimal characters. Device keys and generated gift tokens
  // both come from here, and the result fits the form that the admin interface demands of tokens.
  return engine::crypto::toHex(engine::crypto::randomBytes(16));
}

// The shared answer of initialize and sync. The state sent back is the one from the request, and
// the open gifts are counted at the time of the answer.
ServiceAnswer LudexService::deviceAnswer(const ServiceStore::Device& device, int64_t state) {
  engine::Json members = LudexContents::of(config_, device.coins, state);
  members["device_key"] = device.deviceKey;
  members["countries"] = config_.countries;
  members["company"] = config_.company;
  members["company_privacy"] = config_.companyPrivacy;
  members["notifications"] = store_.countOpenGifts(device.deviceKey);
  return ServiceAnswer::success(std::move(members));
}

ServiceAnswer LudexService::initialize(RequestAuthenticator::Request& request) {
  ServiceStore::Device device;
  device.appKey = authenticator_.appKey();
  device.stateHigh = request.state;
  device.createdAt = clock_();
  takeProfile(device, request.body);
  // A refused insert is taken to mean that the key is in use, so a new one is drawn while the rest
  // of the record stays as prepared.
  do {
    device.deviceKey = freshKey();
  } while (!store_.insertDevice(device));
  return deviceAnswer(device, request.state);
}

ServiceAnswer LudexService::sync(RequestAuthenticator::Request& request) {
  // Needs a request whose device has been filled in during admission; events and gifts rely on the
  // same. The reference means that the profile changes and the answer below work on one record.
  ServiceStore::Device& device = *request.device;
  takeProfile(device, request.body);
  store_.updateDeviceProfile(device);
  return deviceAnswer(device, request.state);
}

ServiceAnswer LudexService::events(RequestAuthenticator::Request& request) {
  const auto name = BodyMembers::word(request.body, "event_name");
  if (!name) return ServiceAnswer::failure(ErrorCode::Default, "Missing event_name");
  ServiceStore::Event event;
  event.deviceKey = request.device->deviceKey;
  event.name = *name;
  event.receivedAt = clock_();
  auto data = request.body.find("data");
  // An explicit null is treated like a missing member. Any other value that is not an object is
  // refused before the insert, so no event is stored for it.
  if (data != request.body.end() && !data->is_null()) {
    if (!data->is_object()) return ServiceAnswer::failure(ErrorCode::Default, "Invalid event data");
    event.data = engine::dumpJson(*data);
  }
  store_.insertEvent(event);
  return ServiceAnswer::success({{"event_name", *name}});
}

ServiceAnswer LudexService::gifts(RequestAuthenticator::Request& request) {
  const auto token = BodyMembers::word(request.body, "gift_token");
  if (!token) return ServiceAnswer::failure(ErrorCode::Default, "Missing gift_token");
  // The device key is part of the lookup, which ties a token to the device it was granted to.
  const auto gift = store_.findGift(*token, request.device->deviceKey);
  if (!gift || gift->redeemed) {
    // The token is named back so that the client can drop it.
    auto answer = ServiceAnswer::failure(ErrorCode::Default,
                                         gift ? "Gift already redeemed" : "Unknown gift token");
    answer.body["gift_token"] = *token;
    return answer;
  }
  // Marking the gift before answering makes a second redemption fail as already redeemed. A repeat
  // with the same idempotency key does not come this far, because answerOnce returns the first
  // success again.
  store_.markGiftRedeemed(gift->token, clock_());
  return ServiceAnswer::success({{"gift_token", gift->token},
                                 {"gift_name", gift->name},
                                 {"redeem_index", gift->redeemIndex}});
}

void LudexService::reset() {
  std::lock_guard lock(mutex_);
  store_.clear();
  // Restores the rules the service started with, undoing what configure changed.
  config_ = startConfig_;
}

// Everything is gathered under one lock, so a listed session or gift cannot come from a later
// moment than the devices beside it.
LudexService::Records LudexService::records() {
  std::lock_guard lock(mutex_);
  return Records{config_, store_.devices(), store_.sessions(), store_.events(), store_.gifts()};
}

// Returns a copy, which the caller can go on reading after the lock is released.
ServiceConfig LudexService::config() {
  std::lock_guard lock(mutex_);
  return config_;
}

bool LudexService::configure(const engine::Json& changes, std::string& error) {
  std::lock_guard lock(mutex_);
  return config_.apply(changes, error);
}

// The device is looked up first, so an unknown one leaves the gift untouched. A generated token is
// written into the caller's gift, which is how the caller learns it.
LudexService::GiftGrant LudexService::grantGift(ServiceStore::Gift& gift) {
  std::lock_guard lock(mutex_);
  if (!store_.findDevice(gift.deviceKey)) return GiftGrant::UnknownDevice;
  if (gift.token.empty()) gift.token = freshKey();
  gift.grantedAt = clock_();
  return store_.insertGift(gift) ? GiftGrant::Granted : GiftGrant::TokenTaken;
}

// Sets balance in either case: the new one on success, the unchanged one on refusal, and 0 for an
// unknown device. With 5 coins, a delta of -5 succeeds and leaves 0, while -7 is refused and
// reports 5.
bool LudexService::adjustCoins(const std::string& deviceKey, double delta, double& balance) {
  std::lock_guard lock(mutex_);
  ServiceStore::Transaction transaction(store_);
  const auto device = store_.findDevice(deviceKey);
  // The finiteness test is needed for NaN, which would slip past the last condition because
  // comparing it with 0 is false.
  if (!device || !std::isfinite(delta) || device->coins + delta < 0) {
    balance = device ? device->coins : 0;
    return false;
  }
  store_.addCoins(deviceKey, delta);
  // Worked out from the record read above, which still holds because the lock keeps this object's
  // other calls from changing the coins in between.
  balance = device->coins + delta;
  transaction.commit();
  return true;
}

}  // namespace ludex_service
