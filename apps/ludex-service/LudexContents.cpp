/*
 * Builds a fresh JSON object from the configuration, balance and state it is given, which a caller
 * such as LudexService::deviceAnswer extends with its own members before answering.
 */
#include "apps/ludex-service/LudexContents.h"

namespace ludex_service {

engine::Json LudexContents::of(const ServiceConfig& config, double coins, int64_t state) {
  engine::Json members = engine::Json::object();
  members["coins"] = coins;
  members["active"] = config.active;
  members["rate"] = config.rate;
  members["coins_max_start"] = config.coinsMaxStart;
  members["coins_max_checkpoint"] = config.coinsMaxCheckpoint;
  members["coins_max_total"] = config.coinsMaxTotal;
  members["state"] = state;
  return members;
}

}  // namespace ludex_service
