#pragma once

#include <cstdint>

#include "apps/ludex-service/ServiceConfig.h"
#include "engine/json/Json.h"

namespace ludex_service {

// The wallet and coin-rule members shared by the initialize, sync and session answers.
class LudexContents {
 public:
  static engine::Json of(const ServiceConfig& config, double coins, int64_t state);
};

}  // namespace ludex_service
