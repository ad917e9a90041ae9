/*
 * Computes coin awards and converts the rules to and from JSON. apply tries the changes on a copy
 * through applyMember, whose read helpers check type and range, and replaces the current rules
 * only after every member has fitted. The names in applyMember and toJson must stay the same, so
 * that reported rules can be sent back as changes.
 */
#include "apps/ludex-service/ServiceConfig.h"

#include <algorithm>
#include <limits>

namespace ludex_service {
namespace {

// Reads 64 bits before narrowing, so 3000000000 is refused and not wrapped. Negative numbers and
// fractions are refused too, with the target left as it was.
bool readCount(const engine::Json& value, int& target) {
  if (!value.is_number_integer()) return false;
  const auto number = value.get<int64_t>();
  if (number < 0 || number > std::numeric_limits<int>::max()) return false;
  target = static_cast<int>(number);
  return true;
}

bool readText(const engine::Json& value, std::string& target) {
  if (!value.is_string()) return false;
  target = value.get<std::string>();
  return true;
}

bool readFlag(const engine::Json& value, bool& target) {
  if (!value.is_boolean()) return false;
  target = value.get<bool>();
  return true;
}

// Sets one member by its wire name; false when the name is unknown or the value unfit.
bool applyMember(ServiceConfig& config, const std::string& key, const engine::Json& value) {
  if (key == "active") return readFlag(value, config.active);
  if (key == "countries") return readText(value, config.countries);
  if (key == "rate") return readCount(value, config.rate);
  if (key == "coins_max_start") return readCount(value, config.coinsMaxStart);
  if (key == "coins_max_checkpoint") return readCount(value, config.coinsMaxCheckpoint);
  if (key == "coins_max_total") return readCount(value, config.coinsMaxTotal);
  if (key == "company") return readText(value, config.company);
  if (key == "company_privacy") return readText(value, config.companyPrivacy);
  return false;
}

}  // namespace

// With the default rules and 2 checkpoints the cap is min(1000, 60 + 2 * 10) = 80. A session of 30
// seconds earns 50 coins; one of 90 seconds would earn 150 and gets 80.
double ServiceConfig::award(double durationSeconds, int checkpoints) const {
  if (!active || durationSeconds <= 0) return 0.0;
  const double cap = std::min<double>(
      coinsMaxTotal, coinsMaxStart + static_cast<double>(checkpoints) * coinsMaxCheckpoint);
  // std::clamp needs an upper bound not below the lower one, so a negative cap is raised to 0.
  return std::clamp(durationSeconds / 60.0 * rate, 0.0, std::max(cap, 0.0));
}

engine::Json ServiceConfig::toJson() const {
  engine::Json json = engine::Json::object();
  json["active"] = active;
  json["countries"] = countries;
  json["rate"] = rate;
  json["coins_max_start"] = coinsMaxStart;
  json["coins_max_checkpoint"] = coinsMaxCheckpoint;
  json["coins_max_total"] = coinsMaxTotal;
  json["company"] = company;
  json["company_privacy"] = companyPrivacy;
  return json;
}

// An empty object succeeds and changes nothing. On failure the message names the member that
// stopped it.
bool ServiceConfig::apply(const engine::Json& changes, std::string& error) {
  if (!changes.is_object()) {
    error = "config must be a JSON object";
    return false;
  }
  ServiceConfig updated = *this;
  for (const auto& [key, value] : changes.items()) {
    if (!applyMember(updated, key, value)) {
      error = "unknown or invalid member: " + key;
      return false;
    }
  }
  *this = updated;
  return true;
}

}  // namespace ludex_service
