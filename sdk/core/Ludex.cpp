/*
 * Forms the SDK's main component, which owns the wallet, device, session, event, gift and deep
 * link concerns and connects them to the network queue and the screens. CreateInstance adds it to
 * a persistent object, and awake then loads settings, wires the listeners once and registers the
 * device. Each frame update advances sessions, device and queue, and lateUpdate writes changes to
 * disk. The static calls go through the shared instance and do nothing useful until it is set.
 * Callbacks hold a reference or look the instance up, so they fall silent once the component is
 * gone.
 */
#include "ludex/Ludex.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/util/Text.h"
#include "ludex/LudexDevice.h"
#include "ludex/LudexScreens.h"
#include "ludex/LudexSettings.h"
#include "sdk/core/ErrorContents.h"
#include "sdk/core/LudexCache.h"
#include "sdk/core/LudexNetwork.h"
#include "sdk/core/LudexWire.h"

namespace ludex {

// Set by WireOnce and cleared in onDestroy by the same component.
engine::Ref<Ludex> Ludex::instance;
bool Ludex::preserveSession = false;
bool Ludex::inEditor = false;
std::string Ludex::HOST = LudexSettings::DEFAULT_HOST;

LudexLog& Ludex::logger() {
  static LudexLog log("Ludex");
  return log;
}

std::string Ludex::Endpoint(const char* format) {
  // HOST is read at each call, so an address built before LoadSettings would still use the default
  // host.
  return engine::text::format(format, HOST, API_V);
}

Ludex::Ludex()
    : wallet_(*this),
      device_(*this),
      sessions_(*this),
      events_(*this),
      gifts_(*this),
      deepLinks_(*this) {}

// ---------------------------------------------------------------- entry

Ludex* Ludex::CreateInstance(engine::World& world) {
  // A second call returns the existing component, which keeps one queue and one set of listeners.
  if (Ludex* main = instance.get()) return main;
  engine::GameObject* object = world.createObject("Ludex");
  world.markPersistent(object);
  object->addComponent<Ludex>();
  // The instance is set in WireOnce, which awake reaches, and not here.
  return instance.get();
}

void Ludex::awake() { Initialize(); }

void Ludex::Initialize() {
  logger().Info("Start Init");
  // Makes repeated calls harmless once the device is initialized.
  if (device_.initialized) return;
  currentCulture = LudexDevice::current().language;
  regionInfo = LudexDevice::current().country;
  // Settings come first, because the log line, the queue and the screens wired below all use them.
  LoadSettings();
  logger().Info("Init with " + appKey + " create markets on " + wire::nameOf(createMarketOn) +
                " destroy on " + wire::nameOf(destroyMarketOn));
  device_.deviceKey = LudexCache::GetDeviceKey();
  // Both checks are needed: the flag covers a second call on this component, the instance covers a
  // second component.
  if (!addedListeners && !instance) WireOnce();
  device_.Register();
}

void Ludex::LoadSettings() {
  if (auto settings = LudexSettings::loadAsset(LudexSettings::RESOURCE_ID)) {
    appKey = settings->appKey;
    appSecret = settings->appSecret;
    createMarketOn = settings->createMarketOn;
    destroyMarketOn = settings->destroyMarketOn;
    initListener = settings->initListener;
    giftAutoListener = settings->giftListener;
    HOST = settings->host;
    return;
  }
  logger().Error("Could not load settings");
  // A deployment may still supply everything through its overrides.
  LudexSettings fallback;
  // Only the keys and the host are taken over here; the market options and listeners keep the
  // values they had.
  fallback.applyOverrides(LudexSettings::overrides());
  appKey = fallback.appKey;
  appSecret = fallback.appSecret;
  HOST = fallback.host;
}

void Ludex::WireOnce() {
  engine::Ref<Ludex> self(this);
  LudexDevice::setDeepLinkListener([self](const std::string& url) {
    if (Ludex* ludex = self.get()) ludex->deepLinks_.CheckDeeplink(url);
  });
  // The link that launched the application is checked by hand here, since it is read from the
  // device record and not delivered to the listener.
  if (const std::string launch = LudexDevice::current().launchUrl; !launch.empty()) {
    deepLinks_.CheckDeeplink(launch);
  }
  instance = self;
  // The wallet is restored before WireScreens, which hands its coins to the screens.
  wallet_.Restore();
  gifts_.Restore();
  WireScreens();
  WireQueue();
  LudexNetwork::Pause();
  sessions_.InitializePendingSessions();
  // Remembered so that onApplicationFocus can put the same setting back.
  runInBackground = engine::Application::runInBackground();
  addedListeners = true;
}

void Ludex::WireScreens() {
  LudexScreens* ui = LudexScreens::installed();
  // Without installed screens the SDK goes on with no interface.
  if (ui == nullptr) return;
  InitializeUIOptions options;
  options.createMarketOn = createMarketOn;
  options.destroyMarketOn = destroyMarketOn;
  options.giftEventListener = [](const std::string& token) { GiftEventListener(token); };
  options.uiEventListener = [](const std::string& id, const std::optional<std::string>& state,
                               bool toggle) { UIEventListener(id, state, toggle); };
  // The screens take a whole number, and converting a float outside the int32 range is undefined,
  // so the value is cut and clamped first: 12.9 gives 12 and 5000000000 gives 2147483647.
  options.coins = static_cast<int32_t>(std::clamp(std::trunc(static_cast<double>(wallet_.coins)),
                                                  double{INT32_MIN}, double{INT32_MAX}));
  options.onSync = [] {
    if (Ludex* main = instance.get()) main->OnUISync();
  };
  options.onRenew = [](const RenewEvent& e) {
    if (Ludex* main = instance.get()) main->device_.OnUIRenew(e);
  };
  options.onSetupComplete = [](const SetupEvent& e) {
    if (Ludex* main = instance.get()) main->OnUISetupComplete(e);
  };
  options.deviceLanguage = currentCulture;
  options.deviceCountry = regionInfo;
  ui->Initialize(options);
}

void Ludex::WireQueue() {
  engine::Ref<Ludex> self(this);
  LudexNetwork::Initialize(this, appKey, appSecret);
  // Each listener reaches its concern through the live main component only.
  auto bind = [self](auto concern, auto method) {
    // Combines the live check with a pointer to the concern and one to its method, so one helper
    // serves all tags. When the component is gone it answers with no value.
    return [self, concern, method](
               const RequestEvent& e,
               const std::shared_ptr<LudexNetworkData>& data) -> std::optional<bool> {
      Ludex* ludex = self.get();
      return ludex ? ((ludex->*concern).*method)(e, data) : std::nullopt;
    };
  };
  const std::string sessionsUrl = Endpoint(URL_SESSIONS);
  // Start, stop and checkpoint share one address and are told apart by their tag.
  LudexNetwork::SetTagParameters(
      TAG_SESSION_START, bind(&Ludex::sessions_, &LudexSessionTracker::SessionStartListener),
      sessionsUrl);
  LudexNetwork::SetTagParameters(TAG_SESSION_STOP,
                                 bind(&Ludex::sessions_, &LudexSessionTracker::SessionStopListener),
                                 sessionsUrl);
  LudexNetwork::SetTagParameters(
      TAG_SESSION_CHECKPOINT,
      bind(&Ludex::sessions_, &LudexSessionTracker::SessionCheckpointListener), sessionsUrl);
  LudexNetwork::SetTagParameters(TAG_EVENT, bind(&Ludex::events_, &LudexEventLog::EventsListener),
                                 Endpoint(URL_EVENTS));
  LudexNetwork::SetUnreachableListener([self] {
    if (Ludex* ludex = self.get()) ludex->sessions_.DeferHeldStops();
  });
  // Sessions refer to queue rows by number, so they are told when a row gets a new one.
  LudexNetwork::SetRowReplacedListener(
      [self](const std::string& correlationId, int32_t oldRowId, int32_t newRowId) {
        if (Ludex* ludex = self.get()) {
          ludex->sessions_.OnRowReplaced(correlationId, oldRowId, newRowId);
        }
      });
}

void Ludex::RaiseInit(const InitializeEvent& event) {
  // A failing listener from the game is logged and goes no further, so it cannot break off the
  // SDK's own start-up.
  try {
    initListener.raise(event);
  } catch (const std::exception& e) {
    logger().Error(std::string("Initialization listener failed: ") + e.what());
  }
}

void Ludex::OnUISync() { device_.Sync(); }

void Ludex::OnUISetupComplete(const SetupEvent& setupEvent) {
  device_.Sync(setupEvent.age, setupEvent.country, setupEvent.language, false);
}

bool Ludex::HandleServerError(const ErrorContents& contents,
                              const std::shared_ptr<LudexNetworkData>& data) {
  // An answer without a code needs no special handling.
  if (!contents.code) return true;
  switch (*contents.code) {
    case CODE_ERROR_NO_DEVICE:
    case CODE_ERROR_DEVICE_APP_MISMATCH:
      // Only the device errors let the handler decide the result; the other cases return true.
      return device_.HandleNoDeviceError(contents, data);
    case CODE_ERROR_NO_SESSION_START:
      sessions_.HandleNoSessionStartError(contents, data);
      return true;
    default:
      return true;
  }
}

// ---------------------------------------------------------------- frame, focus, quit

void Ludex::update() {
  // While the application is out of focus, session time and screen transitions stand still, but
  // the device and the queue below keep being updated.
  if (!sessions_.pauseTimer) {
    // Real time is used, so the game's time scale does not stretch or shorten sessions.
    const float duration = engine::Time::realDeltaTime();
    sessions_.Advance(duration);
    if (LudexScreens* ui = LudexScreens::installed()) ui->AdvanceTransitions(duration);
  }
  device_.Update();
  LudexNetwork::Update();
}

void Ludex::lateUpdate() {
  // Whatever changed this frame reaches the files, so a crash or kill loses nothing: the cache
  // first, so that the queue on disk never runs ahead of it.
  LudexCache::SaveIfChanged();
  LudexNetwork::SaveIfChanged();
}

void Ludex::onApplicationFocus(bool focused) {
  // The session is marked alive before its timer is paused.
  if (!focused) sessions_.MarkAlive();
  sessions_.pauseTimer = !focused;
  LogEvent("lx-system", wire::typed(focused ? "applicationResume" : "applicationSuspend"), true);
  // Applied on gaining and on losing focus, and only if WireOnce has stored a value.
  if (runInBackground) engine::Application::setRunInBackground(*runInBackground);
}

void Ludex::onApplicationQuit() {
  const auto& current = sessions_.currentSessionObject;
  // Stops the session only if it has a key and is still in the map; a session already removed is
  // left alone.
  if (current && current->key && sessions_.sessions->contains(*current->key)) {
    StopSession(std::nullopt, false);
  }
  // An exchange under way is dropped and sent again at once under the same idempotency key.
  stopAllRoutines();
  // Gives the queue a limited time to empty; the queue is saved afterwards, following the cache.
  LudexNetwork::Flush(QUIT_FLUSH_SECONDS);
  LudexCache::SaveIfChanged();
  LudexNetwork::SaveQueue();  // waits for the cache too
}

void Ludex::onDestroy() {
  // A duplicate component being destroyed must not clear the main one or its deep link listener.
  if (instance.rawTarget() == this) {
    instance = nullptr;
    LudexDevice::setDeepLinkListener(nullptr);
  }
}

// ---------------------------------------------------------------- facades

size_t Ludex::PendingRequests() { return LudexNetwork::PendingRequests(); }

bool Ludex::Flush(double timeoutSeconds) { return LudexNetwork::Flush(timeoutSeconds); }

std::optional<int32_t> Ludex::StartSession(std::optional<std::string> sessionName,
                                           int32_t expectedDurationSeconds) {
  Ludex* main = instance.get();
  // Without a main component the session calls return no value.
  return main ? main->sessions_.Start(std::move(sessionName), expectedDurationSeconds)
              : std::nullopt;
}

std::optional<int32_t> Ludex::StopSession(std::optional<std::string> sessionName, bool preserve) {
  Ludex* main = instance.get();
  return main ? main->sessions_.Stop(std::move(sessionName), preserve) : std::nullopt;
}

std::optional<int32_t> Ludex::CheckpointSession() {
  Ludex* main = instance.get();
  return main ? main->sessions_.Checkpoint() : std::nullopt;
}

void Ludex::LogEvent(const std::string& name, std::optional<EventData> data, bool isInternal) {
  // Events logged before the main component exists are dropped, not kept for later.
  if (Ludex* main = instance.get()) main->events_.LogEvent(name, std::move(data), isInternal);
}

void Ludex::UIEventListener(const std::string& id, const std::optional<std::string>& state,
                            bool toggleSession) {
  // An empty id is ignored completely, so it does not toggle the session either.
  if (id.empty()) return;
  EventData data;
  if (state) data.set("state", *state);
  if (toggleSession) {
    // With preserveSession set, the toggle starts a session with no name and an expected duration
    // of 0. Otherwise it stops the current one, if there is one, and asks for it to be preserved.
    if (preserveSession) {
      StartSession(std::nullopt, 0);
    } else if (Ludex* main = instance.get(); main && main->sessions_.currentSessionObject) {
      StopSession(std::nullopt, true);
    }
  }
  // Logged after the toggle, so the event follows the session's start or stop.
  LogEvent(id, std::move(data), true);
}

void Ludex::GiftEventListener(const std::string& giftToken) {
  if (Ludex* main = instance.get()) main->gifts_.GiftEventListener(giftToken);
}

bool Ludex::NextGift(GiftListener listener) {
  Ludex* main = instance.get();
  // Returns false without a main component, and the listener is then discarded.
  return main ? main->gifts_.NextGift(std::move(listener)) : false;
}

ENGINE_REGISTER_COMPONENT(Ludex, "Ludex") {}

}  // namespace ludex
