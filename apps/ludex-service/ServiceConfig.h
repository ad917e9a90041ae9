#pragma once

#include <string>

#include "engine/json/Json.h"

namespace ludex_service {

// The marketplace and coin rules the service reports, changed at run time by the admin
// interface.
struct ServiceConfig {
  bool active = true;
  std::string countries = "US,MX";
  int rate = 100;  // coins per minute of play
  int coinsMaxStart = 60;
  int coinsMaxCheckpoint = 10;
  int coinsMaxTotal = 1000;
  std::string company = "Ludex Development";
  std::string companyPrivacy = "https://example.com/privacy";

  // Coins for a session of the given accepted length: rate per minute, at most
  // min(coinsMaxTotal, coinsMaxStart + checkpoints * coinsMaxCheckpoint); none while inactive.
  double award(double durationSeconds, int checkpoints) const;

  // Members under their wire names (active, countries, rate, coins_max_start, ...).
  engine::Json toJson() const;
  // Takes the members present in changes; all or nothing. False with a message when a member is
  // unknown or of the wrong type.
  bool apply(const engine::Json& changes, std::string& error);
};

}  // namespace ludex_service
