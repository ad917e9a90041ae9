#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ludex/OrderedMap.h"
#include "ludex/SessionObject.h"
#include "ludex/SharedRecord.h"

namespace ludex {

// The SDK's small persistent state, as the file "ludexcache.lx" holds it. The two maps are
// shared with the main component, which works on them in place.
struct CacheData {
  std::optional<std::string> deviceKey;
  std::shared_ptr<SessionMap> sessions = std::make_shared<SessionMap>();
  bool active = true;
  int32_t coinsMaxStart = 60;
  int32_t coinsMaxCheckpoint = 10;
  int32_t coinsMaxTotal = 1000;
  int32_t redeemRate = 100;
  float pastCoins = 0;
  float coins = 0;
  float pendingCoins = 0;
  std::shared_ptr<OrderedMap<bool>> giftTokens = std::make_shared<OrderedMap<bool>>();
  std::optional<std::string> setupCountry;
  std::optional<std::string> setupLanguage;
  std::optional<int32_t> setupAge;
  int32_t numNotifications = 0;
  int64_t state = 0;   // the signing counter
  int64_t sstate = 0;  // stored, always 0

  template <class V>
  void fields(V& v) {
    v("deviceKey", deviceKey);
    v("sessions", sessions);
    v("active", active);
    v("coinsMaxStart", coinsMaxStart);
    v("coinsMaxCheckpoint", coinsMaxCheckpoint);
    v("coinsMaxTotal", coinsMaxTotal);
    v("redeemRate", redeemRate);
    v("pastCoins", pastCoins);
    v("coins", coins);
    v("pendingCoins", pendingCoins);
    v("giftTokens", giftTokens);
    v("setupCountry", setupCountry);
    v("setupLanguage", setupLanguage);
    v("setupAge", setupAge);
    v("numNotifications", numNotifications);
    v("state", state);
    v("sstate", sstate);
  }
};

}  // namespace ludex
