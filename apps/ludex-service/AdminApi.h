#pragma once

#include <string>

#include "apps/ludex-service/LudexService.h"
#include "apps/ludex-service/ServiceAnswer.h"

namespace ludex_service {

// JSON admin operations for tests and demos: reset, grant a gift, change the rules, list
// everything. Errors are HTTP statuses with {"error": message}.
class AdminApi {
 public:
  explicit AdminApi(LudexService& service) : service_(service) {}

  ServiceAnswer reset();
  // {"device_key", "gift_name", "redeem_index" (default 0), "gift_token" (optional)}
  ServiceAnswer gift(const std::string& body);
  // Any of active, countries, rate, coins_max_start, coins_max_checkpoint, coins_max_total,
  // company, company_privacy; answers the whole configuration.
  ServiceAnswer config(const std::string& body);
  ServiceAnswer state();

 private:
  LudexService& service_;
};

}  // namespace ludex_service
