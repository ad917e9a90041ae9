/*
 * Bundles the choices, callbacks, coin balance and device locale that the marketplace screens
 * receive. By default the view is built at initialisation and is never destroyed.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ludex/CreateMarket.h"
#include "ludex/DestroyMarket.h"
#include "ludex/RenewEvent.h"
#include "ludex/SetupEvent.h"

namespace ludex {

// What the main component hands the marketplace screens when it wires them.
struct InitializeUIOptions {
  CreateMarket createMarketOn = CreateMarket::OnInit;
  DestroyMarket destroyMarketOn = DestroyMarket::Never;
  // Callbacks left unset are empty, and calling an empty std::function throws, so test each before
  // use.
  std::function<void(const std::string& giftToken)> giftEventListener;
  std::function<void(const std::string& id, const std::optional<std::string>& state,
                     bool toggleSession)>
      uiEventListener;
  std::optional<int32_t> coins;
  std::function<void()> onSync;
  std::function<void(const RenewEvent&)> onRenew;
  std::function<void(const SetupEvent&)> onSetupComplete;
  std::string deviceLanguage;
  std::string deviceCountry;
};

}  // namespace ludex
