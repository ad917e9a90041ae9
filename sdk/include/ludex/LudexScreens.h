#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ludex/InitializeUIOptions.h"

namespace ludex {

// What the SDK core asks of its marketplace screens (the UI controller, the market buttons and
// the transitions). The screens install one implementation at start-up; until then the core
// runs without screens: balances and market data are simply not shown.
class LudexScreens {
 public:
  virtual ~LudexScreens() = default;

  virtual void Initialize(const InitializeUIOptions& options) = 0;
  virtual void SetDeviceKey(const std::string& key, bool removePrevious, bool buildNew) = 0;
  virtual void SetCoins(float newCoins, bool instant, bool forceAll) = 0;
  virtual void SetNotifications(int newNumNotifications) = 0;
  virtual void SetCompanyData(const std::string& companyName, const std::string& privacyUrl) = 0;
  virtual void SetCountries(const std::vector<std::string>& countryCodes) = 0;
  virtual void DestroyActive() = 0;
  // Loads the magic login into the market view. False, with the reason, when it cannot.
  virtual bool MagicLogin(const std::string& magicData, const std::string& signature,
                          std::string& failure) = 0;
  // Shows or hides every market button.
  virtual void SetButtonsActive(bool active) = 0;
  // Advances the screens' transitions on the SDK's play-time clock.
  virtual void AdvanceTransitions(float seconds) = 0;

  static void install(std::shared_ptr<LudexScreens> screens);
  // The installed screens, or null.
  static LudexScreens* installed();
};

}  // namespace ludex
