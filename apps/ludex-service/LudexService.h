#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "apps/ludex-service/Endpoint.h"
#include "apps/ludex-service/RequestAuthenticator.h"
#include "apps/ludex-service/ServiceAnswer.h"
#include "apps/ludex-service/ServiceClock.h"
#include "apps/ludex-service/ServiceConfig.h"
#include "apps/ludex-service/ServiceOptions.h"
#include "apps/ludex-service/ServiceStore.h"
#include "apps/ludex-service/SessionEndpoint.h"

namespace ludex_service {

// The rewards service behind the client endpoints and the admin operations. Thread-safe: every
// operation runs under one lock and in one database transaction.
class LudexService {
 public:
  struct Records {
    ServiceConfig config;
    std::vector<ServiceStore::Device> devices;
    std::vector<ServiceStore::Session> sessions;
    std::vector<ServiceStore::Event> events;
    std::vector<ServiceStore::Gift> gifts;
  };
  enum class GiftGrant { Granted, UnknownDevice, TokenTaken };

  // Opens (or creates) the database; throws SqliteDatabase::Error when it cannot.
  LudexService(const ServiceOptions& options, ServiceClock clock);

  // signature is the "Signature" header, idempotencyKey the "Idempotency-Key" header; null
  // without one. A request repeating the key of an answered one of its device gets the first
  // answer again and changes nothing.
  ServiceAnswer handle(Endpoint endpoint, const std::string& body, const std::string* signature,
                       const std::string* idempotencyKey = nullptr);

  // Forgets every device, session, event and gift and restores the start-up rules.
  void reset();
  Records records();
  ServiceConfig config();
  bool configure(const engine::Json& changes, std::string& error);
  // An empty token gets a fresh one.
  GiftGrant grantGift(ServiceStore::Gift& gift);
  // Adds delta to the device's wallet (a purchase takes, a test grant gives); false, with nothing
  // changed, for an unknown device or a wallet that would fall below 0. `balance` is the wallet
  // afterwards.
  bool adjustCoins(const std::string& deviceKey, double delta, double& balance);

 private:
  ServiceAnswer answerOnce(Endpoint endpoint, RequestAuthenticator::Request& request,
                           const std::string* idempotencyKey);
  ServiceAnswer dispatch(Endpoint endpoint, RequestAuthenticator::Request& request);
  ServiceAnswer initialize(RequestAuthenticator::Request& request);
  ServiceAnswer sync(RequestAuthenticator::Request& request);
  ServiceAnswer events(RequestAuthenticator::Request& request);
  ServiceAnswer gifts(RequestAuthenticator::Request& request);
  ServiceAnswer deviceAnswer(const ServiceStore::Device& device, int64_t state);
  std::string freshKey();

  std::mutex mutex_;
  ServiceClock clock_;
  ServiceConfig startConfig_;
  ServiceConfig config_;
  ServiceStore store_;
  RequestAuthenticator authenticator_;
  SessionEndpoint sessions_;
};

}  // namespace ludex_service
