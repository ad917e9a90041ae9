#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Routine.h"
#include "ludex/LudexNetworkData.h"
#include "ludex/RenewEvent.h"
#include "ludex/SetupEvent.h"

namespace ludex {

class Ludex;
struct RequestEvent;
struct ErrorContents;
struct InitializeContents;

// The device key: asked for at the first start, confirmed by a sync at every later one, and
// renewed when the service no longer knows it. Applies the wallet and market data of the
// initialisation and sync answers.
class LudexDeviceRegistration {
 public:
  explicit LudexDeviceRegistration(Ludex& owner) : owner_(owner) {}

  std::string deviceKey;       // empty until known
  std::string resetDeviceKey;  // the key being replaced after a rejection
  bool initialized = false;
  engine::RoutineHandle initHandle;
  engine::RoutineHandle syncHandle;

  // Every frame: asks for a key again once the back-off after a failed initialisation ran out.
  void Update();
  // Steps 7 and 8 of the initialisation: finish with the cached key, or ask for one.
  void Register();
  void Sync(std::optional<int32_t> setupAge = std::nullopt,
            std::optional<std::string> setupCountry = std::nullopt,
            std::optional<std::string> setupLanguage = std::nullopt, bool track = false);
  void InitializeNetworkListener(const RequestEvent& requestEvent);
  void SyncNetworkListener(const RequestEvent& requestEvent);
  void OnUIRenew(const RenewEvent& renewEvent);
  // A request was refused for its device key: renews the key once; false asks for a retry.
  bool HandleNoDeviceError(const ErrorContents& contents,
                           const std::shared_ptr<LudexNetworkData>& data);

  void ApplyContents(const InitializeContents& contents);
  void CheckCountries(const InitializeContents& contents);
  void CheckCompany(const InitializeContents& contents);
  void CheckNotifications(const InitializeContents& contents);

  // No key yet, and the last attempt to get one found no service.
  bool Unreachable() const { return !initialized && initFailures_ > 0; }

  std::optional<std::string> deviceKeyOrNull() const;
  std::shared_ptr<LudexNetworkData> dataWithKey() const;

 private:
  void AskForDeviceKey();
  void FinishInit();

  Ludex& owner_;
  int initFailures_ = 0;
  // Kept while initialisation is tried again: an attempt whose answer was lost issues no second
  // key.
  std::string initAttemptKey_;
  double initRetryAt_ = -1;  // seconds on the play-free clock below; < 0: nothing to retry
  double clock_ = 0;         // real seconds since the component started
};

}  // namespace ludex
