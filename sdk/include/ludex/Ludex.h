#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "ludex/CreateMarket.h"
#include "ludex/DestroyMarket.h"
#include "ludex/EventData.h"
#include "ludex/GiftListenerEvent.h"
#include "ludex/InitializeEvent.h"
#include "ludex/LudexErrorCodes.h"
#include "ludex/LudexLog.h"
#include "ludex/LudexNetworkData.h"
#include "ludex/OrderedMap.h"
#include "ludex/RenewEvent.h"
#include "ludex/SessionObject.h"
#include "ludex/SetupEvent.h"

namespace engine {
class World;
}

namespace ludex {

struct RequestEvent;
struct ErrorContents;
struct LudexContents;
struct InitializeContents;

// The SDK's main component: one instance on a persistent object "Ludex" made before the first
// scene loads. It reads the settings, restores the cache, wires the queue and the screens,
// obtains the device key, measures play sessions on two clocks, and pumps the queue.
class Ludex : public engine::Component, public LudexErrorCodes {
 public:
  // (start, stop or checkpoint row id, context); the result is not used.
  using SessionHook = std::function<bool(std::optional<int32_t>, const LudexNetworkData&)>;
  using GiftListener = std::function<void(const GiftListenerEvent&)>;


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

  static constexpr int REDEEM_RATE_DEFAULT = 100;
  static constexpr int COINS_MAX_START_DEFAULT = 60;
  static constexpr int COINS_MAX_CHECKPOINT_DEFAULT = 10;
  static constexpr int COINS_MAX_TOTAL_DEFAULT = 1000;
  static constexpr float DURATION_TOLERANCE = 5.0f;

  // The keys a custom event's data may carry and the kind of each value.
  static const OrderedMap<EventValueType>& VALID_EVENT_KEY_TYPES();

  // The main instance; reads as null once it is destroyed.
  static engine::Ref<Ludex> instance;
  static bool preserveSession;
  // Running inside an authoring tool: events carry "lx-development".
  static bool inEditor;
  // The service base address (a setting), which fills {0} of every endpoint.
  static std::string HOST;
  static LudexLog& logger();

  // Fields, in the order of the data model.
  OrderedMap<EventValueType> customEventKeys;
  std::string appKey;
  std::string appSecret;
  CreateMarket createMarketOn = CreateMarket::OnInit;
  DestroyMarket destroyMarketOn = DestroyMarket::Never;
  engine::Event<const InitializeEvent&> initListener;
  engine::Event<const GiftListenerEvent&> giftAutoListener;
  std::string deviceKey;       // empty until known
  std::string resetDeviceKey;  // the key being replaced after a rejection
  bool initialized = false;
  bool addedListeners = false;
  float coins = 0;
  float pastCoins = 0;
  float pendingCoins = 0;
  float checkpointCoins = 0;
  int32_t redeemRate = REDEEM_RATE_DEFAULT;
  int32_t coinsMaxStart = COINS_MAX_START_DEFAULT;
  int32_t coinsMaxCheckpoint = COINS_MAX_CHECKPOINT_DEFAULT;
  int32_t coinsMaxTotal = COINS_MAX_TOTAL_DEFAULT;
  int32_t deviceRetries = 0;
  std::shared_ptr<OrderedMap<bool>> giftTokens = std::make_shared<OrderedMap<bool>>();
  std::shared_ptr<SessionMap> sessions = std::make_shared<SessionMap>();
  std::vector<SessionHook> sessionStopListeners;
  std::vector<SessionHook> sessionStartListeners;
  std::vector<SessionHook> sessionCheckpointListeners;
  std::string currentCulture;  // two-letter language code
  std::string regionInfo;      // two-letter region code
  engine::RoutineHandle initHandle;
  engine::RoutineHandle syncHandle;
  engine::RoutineHandle giftHandle;
  std::shared_ptr<SessionObject> currentSessionObject;
  bool pauseTimer = false;
  float timer = 0;
  std::optional<bool> runInBackground;
  GiftListener giftListener;
  bool active = false;

  // Creates the persistent object "Ludex" with the component unless a main instance exists;
  // the runtime calls it before the first scene loads. Returns the main instance.
  static Ludex* CreateInstance(engine::World& world);
  static Ludex* bootstrap(engine::World& world) { return CreateInstance(world); }

  // Sessions (Part of the facades). All return none without a main instance.
  static std::optional<int32_t> StartSession(std::optional<std::string> sessionName = std::nullopt,
                                             int32_t expectedDurationSeconds = 0);
  static std::optional<int32_t> StopSession(std::optional<std::string> sessionName = std::nullopt,
                                            bool preserve = false);
  static std::optional<int32_t> CheckpointSession();
  // System clock in whole seconds since 1970 UTC, and as a "yyyy-MM-dd HH:mm:ss" UTC timestamp.
  static int64_t GetOSTimeSeconds();
  static std::string Now();

  // Events and gifts.
  static void LogEvent(const std::string& name, std::optional<EventData> data = std::nullopt,
                       bool isInternal = false);
  static bool ValidateEventName(const std::string& name, bool isInternal = false);
  static bool ValidateEventData(const std::optional<EventData>& data);
  static void UIEventListener(const std::string& id,
                              const std::optional<std::string>& state = std::nullopt,
                              bool toggleSession = false);
  static void GiftEventListener(const std::string& giftToken);
  static bool NextGift(GiftListener listener);

  void Initialize();
  void Sync(std::optional<int32_t> setupAge = std::nullopt,
            std::optional<std::string> setupCountry = std::nullopt,
            std::optional<std::string> setupLanguage = std::nullopt, bool track = false);
  void InitializePendingSessions();
  bool HandleServerError(const ErrorContents& contents,
                         const std::shared_ptr<LudexNetworkData>& data);
  void CheckCoins(const LudexContents& contents, bool instant = false);
  void CheckActive(const LudexContents& contents);
  void CheckCountries(const InitializeContents& contents);
  void CheckCompany(const InitializeContents& contents);
  void CheckNotifications(const InitializeContents& contents);
  void CheckDeeplink(const std::string& url);
  std::string GenerateMagicSignature(const std::string& magicData) const;

  // Callbacks of the screens.
  void OnUISync();
  void OnUISetupComplete(const SetupEvent& setupEvent);
  void OnUIRenew(const RenewEvent& renewEvent);

  // Listeners of the service's answers.
  void InitializeNetworkListener(const RequestEvent& requestEvent);
  void SyncNetworkListener(const RequestEvent& requestEvent);
  void GiftNetworkListener(const RequestEvent& requestEvent);
  std::optional<bool> SessionStartListener(const RequestEvent& requestEvent,
                                           const std::shared_ptr<LudexNetworkData>& data);
  std::optional<bool> SessionStopListener(const RequestEvent& requestEvent,
                                          const std::shared_ptr<LudexNetworkData>& data);
  std::optional<bool> SessionCheckpointListener(const RequestEvent& requestEvent,
                                                const std::shared_ptr<LudexNetworkData>& data);
  std::optional<bool> EventsListener(const RequestEvent& requestEvent,
                                     const std::shared_ptr<LudexNetworkData>& data);

 protected:
  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onApplicationFocus(bool focused) override;
  void onApplicationQuit() override;
  void onDestroy() override;

 private:
  void WireOnce();
  void AskForDeviceKey();
  void FinishInit();
  void ApplyContents(const InitializeContents& contents);
  void RaiseInit(const InitializeEvent& event);
  bool HandleNoDeviceError(const ErrorContents& contents,
                           const std::shared_ptr<LudexNetworkData>& data);
  void HandleNoSessionStartError(const ErrorContents& contents,
                                 const std::shared_ptr<LudexNetworkData>& data);
  std::shared_ptr<SessionObject> GetSessionObject(const std::shared_ptr<LudexNetworkData>& data);
  void RecoverSession(const std::string& key, const std::shared_ptr<SessionObject>& session,
                      std::vector<std::string>& dropped);
  void RunHooks(const std::vector<SessionHook>& hooks, std::optional<int32_t> rowId,
                const std::shared_ptr<LudexNetworkData>& data, const char* kind);

  std::optional<int32_t> Start(std::optional<std::string> sessionName,
                               int32_t expectedDurationSeconds);
  std::optional<int32_t> Stop(std::optional<std::string> sessionName, bool preserve);
  std::optional<int32_t> Checkpoint();
  void QueueEvent(const std::string& name, std::optional<EventData> data, bool isInternal);
  bool RedeemNext(GiftListener listener);
  void OpenMagicLogin(const std::string& magicData);

  std::optional<std::string> deviceKeyOrNull() const;
  std::shared_ptr<LudexNetworkData> dataWithKey() const;
  std::string FreshKey(const std::shared_ptr<SessionObject>& within = nullptr) const;
  float Cap(size_t checkpointCount) const;
  void ShowCoins(float shown, bool instant, bool forceAll) const;

  std::string redeemingToken_;  // the token of the redemption under way
};

}  // namespace ludex
