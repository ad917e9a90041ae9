#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "ludex/CreateMarket.h"
#include "ludex/DestroyMarket.h"
#include "ludex/EventData.h"
#include "ludex/GiftListenerEvent.h"
#include "ludex/InitializeEvent.h"
#include "ludex/LudexDeepLinkRouter.h"
#include "ludex/LudexDeviceRegistration.h"
#include "ludex/LudexErrorCodes.h"
#include "ludex/LudexEventLog.h"
#include "ludex/LudexGiftRedeemer.h"
#include "ludex/LudexLog.h"
#include "ludex/LudexNetworkData.h"
#include "ludex/LudexSessionTracker.h"
#include "ludex/LudexWallet.h"
#include "ludex/OrderedMap.h"
#include "ludex/SetupEvent.h"

namespace engine {
class World;
}

namespace ludex {

struct ErrorContents;

// The SDK's main component: one instance on a persistent object "Ludex" made before the first
// scene loads. A thin facade: it reads the settings, wires the queue and the screens, and hands
// every request to its concern (device registration, session tracking, wallet, event log, gift
// redeemer, deep-link router), each of which it owns.
class Ludex : public engine::Component, public LudexErrorCodes {
 public:
  using SessionHook = LudexSessionTracker::SessionHook;
  using GiftListener = LudexGiftRedeemer::GiftListener;

  static constexpr int API_V = 1;
  static constexpr const char* URL_INIT = "{0}/api/sdk/{1}/initialize";
  static constexpr const char* URL_EVENTS = "{0}/api/sdk/{1}/events";
  static constexpr const char* URL_SESSIONS = "{0}/api/sdk/{1}/session";
  static constexpr const char* URL_SYNC = "{0}/api/sdk/{1}/sync";
  static constexpr const char* URL_GIFT = "{0}/api/sdk/{1}/gifts";

  static constexpr const char* TAG_SESSION_START = "session_start";
  static constexpr const char* TAG_SESSION_STOP = "session_stop";
  static constexpr const char* TAG_SESSION_CHECKPOINT = "session_checkpoint";
  static constexpr const char* TAG_EVENT = "events";

  static constexpr int REDEEM_RATE_DEFAULT = LudexWallet::REDEEM_RATE_DEFAULT;
  static constexpr int COINS_MAX_START_DEFAULT = LudexWallet::COINS_MAX_START_DEFAULT;
  static constexpr int COINS_MAX_CHECKPOINT_DEFAULT = LudexWallet::COINS_MAX_CHECKPOINT_DEFAULT;
  static constexpr int COINS_MAX_TOTAL_DEFAULT = LudexWallet::COINS_MAX_TOTAL_DEFAULT;
  static constexpr float DURATION_TOLERANCE = LudexSessionTracker::DURATION_TOLERANCE;
  // How long quitting may wait to deliver the last stop; what is left goes at the next start.
  static constexpr double QUIT_FLUSH_SECONDS = 1.0;

  static const OrderedMap<EventValueType>& VALID_EVENT_KEY_TYPES() {
    return LudexEventLog::VALID_EVENT_KEY_TYPES();
  }

  // The main instance; reads as null once it is destroyed.
  static engine::Ref<Ludex> instance;
  static bool preserveSession;
  // Running inside an authoring tool: events carry "lx-development".
  static bool inEditor;
  // The service base address (a setting), which fills {0} of every endpoint.
  static std::string HOST;
  static LudexLog& logger();
  // An endpoint format filled with HOST and API_V.
  static std::string Endpoint(const char* format);

  // Settings, copied at initialisation.
  std::string appKey;
  std::string appSecret;
  CreateMarket createMarketOn = CreateMarket::OnInit;
  DestroyMarket destroyMarketOn = DestroyMarket::Never;
  engine::Event<const InitializeEvent&> initListener;
  engine::Event<const GiftListenerEvent&> giftAutoListener;
  bool addedListeners = false;
  std::string currentCulture;  // two-letter language code
  std::string regionInfo;      // two-letter region code
  std::optional<bool> runInBackground;

  Ludex();

  LudexDeviceRegistration& device() { return device_; }
  LudexSessionTracker& sessionTracker() { return sessions_; }
  LudexWallet& wallet() { return wallet_; }
  LudexEventLog& eventLog() { return events_; }
  LudexGiftRedeemer& gifts() { return gifts_; }
  LudexDeepLinkRouter& deepLinks() { return deepLinks_; }
  const LudexDeviceRegistration& device() const { return device_; }
  const LudexWallet& wallet() const { return wallet_; }

  // Creates the persistent object "Ludex" with the component unless a main instance exists;
  // the runtime calls it before the first scene loads. Returns the main instance.
  static Ludex* CreateInstance(engine::World& world);
  static Ludex* bootstrap(engine::World& world) { return CreateInstance(world); }

  // The facades' operations; all do nothing and return none without a main instance.
  static std::optional<int32_t> StartSession(std::optional<std::string> sessionName = std::nullopt,
                                             int32_t expectedDurationSeconds = 0);
  static std::optional<int32_t> StopSession(std::optional<std::string> sessionName = std::nullopt,
                                            bool preserve = false);
  static std::optional<int32_t> CheckpointSession();
  static void LogEvent(const std::string& name, std::optional<EventData> data = std::nullopt,
                       bool isInternal = false);
  static void UIEventListener(const std::string& id,
                              const std::optional<std::string>& state = std::nullopt,
                              bool toggleSession = false);
  static void GiftEventListener(const std::string& giftToken);
  static bool NextGift(GiftListener listener);
  // Requests queued and not yet done (they survive restarts).
  static size_t PendingRequests();
  // Sends what is ready now, in order, for at most the given seconds; true when nothing is left.
  static bool Flush(double timeoutSeconds);

  void Initialize();
  bool HandleServerError(const ErrorContents& contents,
                         const std::shared_ptr<LudexNetworkData>& data);

  // Callbacks of the screens.
  void OnUISync();
  void OnUISetupComplete(const SetupEvent& setupEvent);

  // Reports an initialisation outcome to the settings' listener.
  void RaiseInit(const InitializeEvent& event);

 protected:
  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onApplicationFocus(bool focused) override;
  void onApplicationQuit() override;
  void onDestroy() override;

 private:
  void LoadSettings();
  void WireOnce();
  void WireScreens();
  void WireQueue();

  LudexWallet wallet_;
  LudexDeviceRegistration device_;
  LudexSessionTracker sessions_;
  LudexEventLog events_;
  LudexGiftRedeemer gifts_;
  LudexDeepLinkRouter deepLinks_;
};

}  // namespace ludex
