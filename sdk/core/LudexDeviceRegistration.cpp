/*
 * Obtains the device key that identifies this installation and keeps it in step with the cache,
 * the screens and the request queue. Register() either starts with a known key and syncs in the
 * background, or asks the service for one. A failed request is repeated from Update() after a
 * growing delay. When the service refuses the current key, HandleNoDeviceError() drops it, pauses
 * the network and asks again. Both ways of starting end in FinishInit(), which lets requests flow.
 */
#include "ludex/LudexDeviceRegistration.h"

#include <algorithm>
#include <cmath>

#include "engine/crypto/Crypto.h"
#include "engine/runtime/Time.h"
#include "ludex/Ludex.h"
#include "ludex/LudexScreens.h"
#include "sdk/core/ErrorContents.h"
#include "sdk/core/InitializeContents.h"
#include "sdk/core/InitializePayload.h"
#include "sdk/core/LudexCache.h"
#include "sdk/core/LudexNetwork.h"
#include "sdk/core/LudexWire.h"
#include "sdk/core/SyncContents.h"
#include "sdk/core/SyncPayload.h"

namespace ludex {

namespace {
LudexLog& logger() { return Ludex::logger(); }
}  // namespace

// Payloads carry an absent key rather than an empty one.
std::optional<std::string> LudexDeviceRegistration::deviceKeyOrNull() const {
  return deviceKey.empty() ? std::nullopt : std::optional<std::string>(deviceKey);
}

// Remembers which key a request was made with, so that HandleNoDeviceError() can later tell a
// refusal of the current key from one of an older key.
std::shared_ptr<LudexNetworkData> LudexDeviceRegistration::dataWithKey() const {
  auto data = std::make_shared<LudexNetworkData>();
  data->deviceKey = deviceKeyOrNull();
  return data;
}

// A negative initRetryAt_ means that no retry is planned. It is reset before asking, so one
// planned retry sends one request. The clock adds up real frame time.
void LudexDeviceRegistration::Update() {
  clock_ += engine::Time::realDeltaTime();
  if (initialized || initRetryAt_ < 0 || clock_ < initRetryAt_ || initHandle.running()) return;
  initRetryAt_ = -1;
  AskForDeviceKey();
}

void LudexDeviceRegistration::Register() {
  if (!deviceKey.empty()) {
    logger().Info("Found device key");
    LudexNetwork::ModifyPendingDeviceKey(deviceKey, true);
    Ludex::LogEvent("lx-inititalize", wire::typed("cache"), true);
    // Initialisation does not wait for the sync answer: with a known key it is complete at once,
    // and a failed sync is just logged.
    Sync();
    FinishInit();
    return;
  }
  AskForDeviceKey();
}

void LudexDeviceRegistration::AskForDeviceKey() {
  if (initHandle.running()) return;
  logger().Info("Will ask for device key");
  Ludex::LogEvent("lx-inititalize", wire::typed("network"), true);
  InitializePayload payload;
  payload.app_key = owner_.appKey;
  payload.language = owner_.currentCulture;
  payload.country = owner_.regionInfo;
  engine::Ref<Ludex> self(&owner_);
  auto answered = std::make_shared<bool>(false);
  // The attempt key, 16 random bytes as hex, is kept over retries and cleared on success, so
  // repeated requests for one initialisation carry the same key.
  if (initAttemptKey_.empty()) {
    initAttemptKey_ = engine::crypto::toHex(engine::crypto::randomBytes(16));
  }
  initHandle = owner_.startRoutine(LudexNetwork::RequestPost(
      Ludex::Endpoint(Ludex::URL_INIT), wire::compact(payload),
      [self, answered](const RequestEvent& e) {
        *answered = true;
        if (Ludex* ludex = self.get()) ludex->device().InitializeNetworkListener(e);
      },
      false, initAttemptKey_));
  // `answered` covers a listener that has already run by the time startRoutine() returns: the
  // routine is then no longer running, yet it did start.
  if (!initHandle.running() && !*answered) {
    logger().Error("Could not start the initialization request: the SDK object is inactive");
  }
}

// A retryable failure plans the next attempt and still reports an error to the game, so several
// error events can precede the success.
void LudexDeviceRegistration::InitializeNetworkListener(const RequestEvent& requestEvent) {
  std::optional<InitializeContents> contents;
  if (LudexNetwork::Retryable(requestEvent)) {
    // Without a key nothing reaches the service: ask again while the game runs.
    const double delay = std::min(LudexNetwork::BACKOFF_CAP_SECONDS,
                                  2.0 * std::pow(2.0, std::min(initFailures_++, 30)));
    initRetryAt_ = clock_ + delay;
    logger().Warn("Initialization failed, asking again in " + engine::text::doubleToText(delay) +
                  " s");
    // True for the first failure in a row, as the count was raised just above and returns to zero
    // on success.
    if (initFailures_ == 1) owner_.sessionTracker().DeferHeldStops();
  }
  if (requestEvent.isError) {
    owner_.RaiseInit(InitializeEvent::make(true, false, "Network error"));
  } else if (contents = wire::readContents<InitializeContents>(requestEvent);
             !contents || (!contents->error && contents->device_key.value_or("").empty())) {
    // An answer that issues no key cannot finish initialisation either.
    owner_.RaiseInit(InitializeEvent::make(true, false, "Invalid message contents"));
  } else if (contents->error) {
    owner_.RaiseInit(InitializeEvent::make(true, false, contents->message.value_or("")));
  } else {
    logger().Info("Initialize start success");
    initFailures_ = 0;
    initAttemptKey_.clear();
    // The order matters: settings are applied, the key is saved and set, and waiting requests
    // receive it before FinishInit() unpauses the network.
    ApplyContents(*contents);
    LudexCache::SetDeviceKey(*contents->device_key, true);
    deviceKey = *contents->device_key;
    resetDeviceKey.clear();
    LudexNetwork::ModifyPendingDeviceKey(deviceKey);
    FinishInit();
  }
  initHandle = {};
}

// `initialized` is set before the event is raised, so handlers already see the finished state.
// Sending resumes last.
void LudexDeviceRegistration::FinishInit() {
  initialized = true;
  if (LudexScreens* ui = LudexScreens::installed()) ui->SetDeviceKey(deviceKey, false, false);
  logger().Info("Inititalized as " + wire::masked(deviceKey));
  owner_.RaiseInit(InitializeEvent::make(false, true, "Initialize complete"));
  LudexNetwork::Unpause();
}

// Shared by the initialise and sync answers, so both refresh the same settings.
void LudexDeviceRegistration::ApplyContents(const InitializeContents& contents) {
  owner_.wallet().CheckCoins(contents, false);
  owner_.wallet().CheckActive(contents);
  CheckCountries(contents);
  CheckCompany(contents);
  CheckNotifications(contents);
}

// While a sync is running, a further call does nothing, and its setup values are not sent.
void LudexDeviceRegistration::Sync(std::optional<int32_t> setupAge,
                                   std::optional<std::string> setupCountry,
                                   std::optional<std::string> setupLanguage, bool track) {
  if (syncHandle.running()) return;
  SyncPayload payload;
  payload.app_key = owner_.appKey;
  payload.language = owner_.currentCulture;
  payload.country = owner_.regionInfo;
  payload.device_key = deviceKey;
  payload.setup_country = std::move(setupCountry);
  payload.setup_language = std::move(setupLanguage);
  // A missing age is sent as empty text, which keeps it apart from an age of 0, sent as "0".
  payload.setup_age = setupAge ? std::to_string(*setupAge) : std::string();
  payload.track = track;
  logger().Info("Sync started");
  // The owner is looked up again when the answer arrives; a null result means that the answer is
  // ignored.
  engine::Ref<Ludex> self(&owner_);
  syncHandle = owner_.startRoutine(LudexNetwork::RequestPost(
      Ludex::Endpoint(Ludex::URL_SYNC), wire::compact(payload), [self](const RequestEvent& e) {
        if (Ludex* ludex = self.get()) ludex->device().SyncNetworkListener(e);
      }));
}

void LudexDeviceRegistration::SyncNetworkListener(const RequestEvent& requestEvent) {
  if (requestEvent.isError) {
    logger().Error("Sync request error");
  } else if (auto contents = wire::readContents<SyncContents>(requestEvent); !contents) {
    logger().Error("Sync Error: Invalid message contents");
  } else if (contents->error) {
    logger().Error("Sync Error: " + contents->message.value_or(""));
  } else {
    logger().Info("Sync success");
    ApplyContents(*contents);
  }
  // Releasing the handle on every outcome lets the next Sync() start.
  syncHandle = {};
}

// Switches to a key supplied by the screens. The wallet is cleared first because its contents
// belong to the previous key, and clearing resetDeviceKey allows a later refusal to be handled
// again.
void LudexDeviceRegistration::OnUIRenew(const RenewEvent& renewEvent) {
  if (renewEvent.device_key.empty()) return;
  owner_.wallet().Clear();
  LudexCache::SetDeviceKey(renewEvent.device_key, true);
  deviceKey = renewEvent.device_key;
  resetDeviceKey.clear();
}

bool LudexDeviceRegistration::HandleNoDeviceError(const ErrorContents& /*contents*/,
                                                  const std::shared_ptr<LudexNetworkData>& data) {
  const std::string madeWith = data && data->deviceKey ? *data->deviceKey : std::string();
  // Several requests made with key A may be refused one after another. The first stores A in
  // resetDeviceKey and empties deviceKey; the next no longer matches, so one refusal starts one
  // reset. A late refusal of A does not discard a newer key B either.
  if (madeWith == deviceKey && resetDeviceKey.empty()) {
    resetDeviceKey = deviceKey;
    logger().Warn("Wrong device key");
    LudexNetwork::Pause();
    // The empty key is saved at once, so a restart before the new answer asks for a key instead of
    // reusing the refused one.
    LudexCache::SetDeviceKey("", true);
    deviceKey.clear();
    initialized = false;
    // Only the key is asked for again: settings and the service address stay as they are.
    AskForDeviceKey();
  }
  // The record's own retry count bounds how often it is tried again.
  return false;
}

void LudexDeviceRegistration::CheckCountries(const InitializeContents& contents) {
  std::vector<std::string> codes;
  // An answer without countries reads as US and MX. Trimming lets "US, MX" give the same codes as
  // "US,MX".
  for (const std::string& part : engine::text::split(contents.countries.value_or("US,MX"), ',')) {
    codes.push_back(engine::text::trim(part));
  }
  if (LudexScreens* ui = LudexScreens::installed()) ui->SetCountries(codes);
}

void LudexDeviceRegistration::CheckCompany(const InitializeContents& contents) {
  const std::string company = contents.company.value_or("");
  const std::string privacy = contents.company_privacy.value_or("");
  // Company name and privacy text are passed on together or not at all, so a partial answer leaves
  // the screens as they are.
  if (company.empty() || privacy.empty()) return;
  if (LudexScreens* ui = LudexScreens::installed()) ui->SetCompanyData(company, privacy);
}

void LudexDeviceRegistration::CheckNotifications(const InitializeContents& contents) {
  if (LudexScreens* ui = LudexScreens::installed()) {
    ui->SetNotifications(contents.notifications.value_or(0));
  }
}

}  // namespace ludex
