#include "ludex/Ludex.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <random>

#include "engine/crypto/Crypto.h"
#include "engine/json/JsonRecord.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/text/Regex.h"
#include "engine/time/DateTime.h"
#include "engine/util/Text.h"
#include "ludex/LudexDevice.h"
#include "ludex/LudexScreens.h"
#include "ludex/LudexSettings.h"
#include "sdk/core/EventContents.h"
#include "sdk/core/EventPayload.h"
#include "sdk/core/GiftContents.h"
#include "sdk/core/GiftUnlockPayload.h"
#include "sdk/core/InitializeContents.h"
#include "sdk/core/InitializePayload.h"
#include "sdk/core/LudexCache.h"
#include "sdk/core/LudexNetwork.h"
#include "sdk/core/SessionCheckpointContents.h"
#include "sdk/core/SessionCheckpointPayload.h"
#include "sdk/core/SessionStartContents.h"
#include "sdk/core/SessionStartPayload.h"
#include "sdk/core/SessionStopContents.h"
#include "sdk/core/SessionStopPayload.h"
#include "sdk/core/SyncContents.h"
#include "sdk/core/SyncPayload.h"

namespace ludex {

engine::Ref<Ludex> Ludex::instance;
bool Ludex::preserveSession = false;
bool Ludex::inEditor = false;
std::string Ludex::HOST = LudexSettings::DEFAULT_HOST;

namespace {

using engine::text::floatToText;

std::string text(const std::optional<int32_t>& n) { return n ? std::to_string(*n) : ""; }

// The answer read as the record; none when it is missing, not an object, or has members of the
// wrong kind.
template <class T>
std::optional<T> readContents(const RequestEvent& event) {
  if (!event.response) return std::nullopt;
  T contents;
  if (!engine::fromJson(*event.response, contents)) return std::nullopt;
  return contents;
}

template <class T>
std::string compact(const T& record) {
  return engine::dumpJson(engine::toJson(record));
}

std::string endpoint(const char* format) {
  return engine::text::format(format, Ludex::HOST, Ludex::API_V);
}

EventData typed(const char* type) {
  EventData data;
  data.set("type", type);
  return data;
}

// Both clocks agree within the tolerance.
bool timingSeemsOk(int64_t playSeconds, int64_t osSeconds) {
  const auto tolerance = static_cast<int64_t>(Ludex::DURATION_TOLERANCE);
  return osSeconds >= playSeconds - tolerance && osSeconds <= playSeconds + tolerance;
}

int64_t wholeSeconds(float seconds) { return static_cast<int64_t>(std::floor(seconds + 0.5)); }

// A whole number from an answer or a file as text; values no integer holds are written as they are.
std::string wholeText(double value) {
  if (std::isfinite(value) && std::abs(value) < 9e18) {
    return std::to_string(static_cast<int64_t>(value));
  }
  return engine::text::doubleToText(value);
}

LudexScreens* screens() { return LudexScreens::installed(); }

template <class E>
std::string nameOf(E value) {
  const auto names = engine::EnumNames<E>::names();
  const auto n = static_cast<size_t>(value);
  return n < names.size() ? std::string(names[n]) : std::to_string(n);
}

}  // namespace

const OrderedMap<EventValueType>& Ludex::VALID_EVENT_KEY_TYPES() {
  static const OrderedMap<EventValueType> table = [] {
    OrderedMap<EventValueType> t;
    for (const char* key : {"count", "score", "coins", "number"}) t.set(key, EventValueType::Int32);
    t.set("seconds", EventValueType::Int64);
    for (const char* key : {"name", "type", "mode", "token", "state", "date"}) {
      t.set(key, EventValueType::String);
    }
    for (const char* key : {"completed", "matches", "valid"}) t.set(key, EventValueType::Boolean);
    return t;
  }();
  return table;
}

LudexLog& Ludex::logger() {
  static LudexLog log("Ludex");
  return log;
}

// ---------------------------------------------------------------- entry

Ludex* Ludex::CreateInstance(engine::World& world) {
  if (Ludex* main = instance.get()) return main;
  engine::GameObject* object = world.createObject("Ludex");
  world.markPersistent(object);
  object->addComponent<Ludex>();
  return instance.get();
}

void Ludex::awake() { Initialize(); }

void Ludex::Initialize() {
  logger().Info("Start Init");
  if (initialized) return;
  currentCulture = LudexDevice::current().language;
  regionInfo = LudexDevice::current().country;
  if (auto settings = LudexSettings::loadAsset(LudexSettings::RESOURCE_ID)) {
    appKey = settings->appKey;
    appSecret = settings->appSecret;
    createMarketOn = settings->createMarketOn;
    destroyMarketOn = settings->destroyMarketOn;
    initListener = settings->initListener;
    giftAutoListener = settings->giftListener;
    HOST = settings->host;
  } else {
    logger().Error("Could not load settings");
    // A deployment may still supply everything through its overrides.
    LudexSettings fallback;
    fallback.applyOverrides(LudexSettings::overrides());
    appKey = fallback.appKey;
    appSecret = fallback.appSecret;
    HOST = fallback.host;
  }
  logger().Info("Init with " + appKey + " create markets on " + nameOf(createMarketOn) +
                " destroy on " + nameOf(destroyMarketOn));
  deviceKey = LudexCache::GetDeviceKey();
  if (!addedListeners && !instance) WireOnce();
  if (!deviceKey.empty()) {
    logger().Info("Found device key");
    LogEvent("lx-inititalize", typed("cache"), true);
    Sync();
    FinishInit();
    return;
  }
  AskForDeviceKey();
}

void Ludex::WireOnce() {
  engine::Ref<Ludex> self(this);
  LudexDevice::setDeepLinkListener([self](const std::string& url) {
    if (Ludex* ludex = self.get()) ludex->CheckDeeplink(url);
  });
  if (const std::string launch = LudexDevice::current().launchUrl; !launch.empty()) {
    CheckDeeplink(launch);
  }
  instance = self;
  coins = LudexCache::GetCoins();
  pastCoins = LudexCache::GetPastCoins();
  pendingCoins = LudexCache::GetPendingCoins();
  coinsMaxStart = LudexCache::GetCoinsMaxStart();
  coinsMaxCheckpoint = LudexCache::GetCoinsMaxCheckpoint();
  coinsMaxTotal = LudexCache::GetCoinsMaxTotal();
  redeemRate = LudexCache::GetRedeemRate();
  giftTokens = LudexCache::GetGiftTokens(true);
  if (pendingCoins < 0) {
    pendingCoins = 0;
    LudexCache::SetPendingCoins(0, true);
  }
  if (LudexScreens* ui = screens()) {
    InitializeUIOptions options;
    options.createMarketOn = createMarketOn;
    options.destroyMarketOn = destroyMarketOn;
    options.giftEventListener = [](const std::string& token) { GiftEventListener(token); };
    options.uiEventListener = [](const std::string& id, const std::optional<std::string>& state,
                                 bool toggle) { UIEventListener(id, state, toggle); };
    options.coins = static_cast<int32_t>(
        std::clamp(std::trunc(static_cast<double>(coins)), double{INT32_MIN}, double{INT32_MAX}));
    options.onSync = [] {
      if (Ludex* main = instance.get()) main->OnUISync();
    };
    options.onRenew = [](const RenewEvent& e) {
      if (Ludex* main = instance.get()) main->OnUIRenew(e);
    };
    options.onSetupComplete = [](const SetupEvent& e) {
      if (Ludex* main = instance.get()) main->OnUISetupComplete(e);
    };
    options.deviceLanguage = currentCulture;
    options.deviceCountry = regionInfo;
    ui->Initialize(options);
  }
  LudexNetwork::Initialize(this, appKey, appSecret);
  const std::string sessionsUrl = endpoint(URL_SESSIONS);
  auto bind = [self](auto method) {
    return [self, method](const RequestEvent& e,
                          const std::shared_ptr<LudexNetworkData>& data) -> std::optional<bool> {
      Ludex* ludex = self.get();
      return ludex ? (ludex->*method)(e, data) : std::nullopt;
    };
  };
  LudexNetwork::SetTagParameters(TAG_SESSION_START, bind(&Ludex::SessionStartListener),
                                 sessionsUrl);
  LudexNetwork::SetTagParameters(TAG_SESSION_STOP, bind(&Ludex::SessionStopListener), sessionsUrl);
  LudexNetwork::SetTagParameters(TAG_SESSION_CHECKPOINT, bind(&Ludex::SessionCheckpointListener),
                                 sessionsUrl);
  LudexNetwork::SetTagParameters(TAG_EVENT, bind(&Ludex::EventsListener), endpoint(URL_EVENTS));
  LudexNetwork::Pause();
  InitializePendingSessions();
  runInBackground = engine::Application::runInBackground();
  deviceRetries = 0;
  addedListeners = true;
}

void Ludex::AskForDeviceKey() {
  if (initHandle.running()) return;
  logger().Info("Will ask for device key");
  LogEvent("lx-inititalize", typed("network"), true);
  InitializePayload payload;
  payload.app_key = appKey;
  payload.language = currentCulture;
  payload.country = regionInfo;
  engine::Ref<Ludex> self(this);
  auto answered = std::make_shared<bool>(false);
  initHandle = startRoutine(LudexNetwork::RequestPost(endpoint(URL_INIT), compact(payload),
                                                      [self, answered](const RequestEvent& e) {
                                                        *answered = true;
                                                        if (Ludex* ludex = self.get())
                                                          ludex->InitializeNetworkListener(e);
                                                      }));
  if (!initHandle.running() && !*answered) {
    logger().Error("Could not start the initialization request: the SDK object is inactive");
  }
}

void Ludex::RaiseInit(const InitializeEvent& event) {
  try {
    initListener.raise(event);
  } catch (const std::exception& e) {
    logger().Error(std::string("Initialization listener failed: ") + e.what());
  }
}

void Ludex::InitializeNetworkListener(const RequestEvent& requestEvent) {
  std::optional<InitializeContents> contents;
  if (requestEvent.isError) {
    RaiseInit(InitializeEvent::make(true, false, "Network error"));
  } else if (contents = readContents<InitializeContents>(requestEvent);
             !contents || (!contents->error && contents->device_key.value_or("").empty())) {
    // An answer that issues no key cannot finish initialisation either.
    RaiseInit(InitializeEvent::make(true, false, "Invalid message contents"));
  } else if (contents->error) {
    RaiseInit(InitializeEvent::make(true, false, contents->message.value_or("")));
  } else {
    logger().Info("Initialize start success");
    ApplyContents(*contents);
    LudexCache::SetDeviceKey(*contents->device_key, true);
    deviceKey = *contents->device_key;
    resetDeviceKey.clear();
    LudexNetwork::ModifyPendingDeviceKey(deviceKey);
    FinishInit();
  }
  initHandle = {};
}

void Ludex::FinishInit() {
  initialized = true;
  if (LudexScreens* ui = screens()) ui->SetDeviceKey(deviceKey, false, false);
  logger().Info("Inititalized as " + deviceKey);
  RaiseInit(InitializeEvent::make(false, true, "Initialize complete"));
  LudexNetwork::Unpause();
}

void Ludex::ApplyContents(const InitializeContents& contents) {
  CheckCoins(contents, false);
  CheckActive(contents);
  CheckCountries(contents);
  CheckCompany(contents);
  CheckNotifications(contents);
}

void Ludex::Sync(std::optional<int32_t> setupAge, std::optional<std::string> setupCountry,
                 std::optional<std::string> setupLanguage, bool track) {
  if (syncHandle.running()) return;
  SyncPayload payload;
  payload.app_key = appKey;
  payload.language = currentCulture;
  payload.country = regionInfo;
  payload.device_key = deviceKey;
  payload.setup_country = std::move(setupCountry);
  payload.setup_language = std::move(setupLanguage);
  payload.setup_age = setupAge ? std::to_string(*setupAge) : std::string();
  payload.track = track;
  logger().Info("Sync started");
  engine::Ref<Ludex> self(this);
  syncHandle = startRoutine(LudexNetwork::RequestPost(endpoint(URL_SYNC), compact(payload),
                                                      [self](const RequestEvent& e) {
                                                        if (Ludex* ludex = self.get())
                                                          ludex->SyncNetworkListener(e);
                                                      }));
}

void Ludex::SyncNetworkListener(const RequestEvent& requestEvent) {
  if (requestEvent.isError) {
    logger().Error("Sync request error");
  } else if (auto contents = readContents<SyncContents>(requestEvent); !contents) {
    logger().Error("Sync Error: Invalid message contents");
  } else if (contents->error) {
    logger().Error("Sync Error: " + contents->message.value_or(""));
  } else {
    logger().Info("Sync success");
    ApplyContents(*contents);
  }
  syncHandle = {};
}

void Ludex::OnUISync() { Sync(); }

void Ludex::OnUISetupComplete(const SetupEvent& setupEvent) {
  Sync(setupEvent.age, setupEvent.country, setupEvent.language, false);
}

void Ludex::OnUIRenew(const RenewEvent& renewEvent) {
  if (renewEvent.device_key.empty()) return;
  LudexCache::SetCoins(0);
  LudexCache::SetPastCoins(0);
  LudexCache::SetPendingCoins(0);
  coins = pastCoins = pendingCoins = 0;
  LudexCache::SetDeviceKey(renewEvent.device_key, true);
  deviceKey = renewEvent.device_key;
  resetDeviceKey.clear();
}

// ---------------------------------------------------------------- frame, focus, quit

void Ludex::update() {
  if (!pauseTimer) {
    const float duration = engine::Time::realDeltaTime();
    if (currentSessionObject && duration > 5 && timer == 0) {
      logger().Info("Session started " + floatToText(duration) +
                    " seconds after initialization, adjusting start time");
      currentSessionObject->startTimeTimer = duration;
    }
    timer += duration;
    if (LudexScreens* ui = screens()) ui->AdvanceTransitions(duration);
  }
  LudexNetwork::Update();
}

void Ludex::lateUpdate() {
  // Whatever changed the queue this frame reaches the file, so a crash or kill loses nothing.
  LudexNetwork::SaveIfChanged();
}

void Ludex::onApplicationFocus(bool focused) {
  pauseTimer = !focused;
  LogEvent("lx-system", typed(focused ? "applicationResume" : "applicationSuspend"), true);
  if (runInBackground) engine::Application::setRunInBackground(*runInBackground);
}

void Ludex::onApplicationQuit() {
  if (currentSessionObject && currentSessionObject->key &&
      sessions->contains(*currentSessionObject->key)) {
    StopSession(std::nullopt, false);
  }
  LudexNetwork::SaveQueue();
}

void Ludex::onDestroy() {
  if (instance.rawTarget() == this) {
    instance = nullptr;
    LudexDevice::setDeepLinkListener(nullptr);
  }
}

// ---------------------------------------------------------------- sessions

int64_t Ludex::GetOSTimeSeconds() { return engine::DateTime::utcNow().toUnixSeconds(); }

std::string Ludex::Now() { return engine::DateTime::utcNow().toString(); }

std::optional<int32_t> Ludex::StartSession(std::optional<std::string> sessionName,
                                           int32_t expectedDurationSeconds) {
  Ludex* main = instance.get();
  return main ? main->Start(std::move(sessionName), expectedDurationSeconds) : std::nullopt;
}

std::optional<int32_t> Ludex::StopSession(std::optional<std::string> sessionName, bool preserve) {
  Ludex* main = instance.get();
  return main ? main->Stop(std::move(sessionName), preserve) : std::nullopt;
}

std::optional<int32_t> Ludex::CheckpointSession() {
  Ludex* main = instance.get();
  return main ? main->Checkpoint() : std::nullopt;
}

std::optional<std::string> Ludex::deviceKeyOrNull() const {
  return deviceKey.empty() ? std::nullopt : std::optional<std::string>(deviceKey);
}

std::shared_ptr<LudexNetworkData> Ludex::dataWithKey() const {
  auto data = std::make_shared<LudexNetworkData>();
  data->deviceKey = deviceKeyOrNull();
  return data;
}

// A fresh identity number: unique among the open sessions (and the checkpoints of `within`),
// also against those taken over from earlier runs.
std::string Ludex::FreshKey(const std::shared_ptr<SessionObject>& within) const {
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int32_t> numbers(1, INT32_MAX);
  for (;;) {
    std::string key = std::to_string(numbers(generator));
    if (sessions->contains(key)) continue;
    if (within && within->checkpoints.contains(key)) continue;
    return key;
  }
}

float Ludex::Cap(size_t checkpointCount) const {
  const double cap = static_cast<double>(coinsMaxStart) +
                     static_cast<double>(checkpointCount) * static_cast<double>(coinsMaxCheckpoint);
  return static_cast<float>(std::min(static_cast<double>(coinsMaxTotal), cap));
}

void Ludex::ShowCoins(float shown, bool instant, bool forceAll) const {
  if (LudexScreens* ui = screens()) ui->SetCoins(shown, instant, forceAll);
}

std::optional<int32_t> Ludex::Start(std::optional<std::string> sessionName,
                                    int32_t expectedDurationSeconds) {
  if (!sessionName && currentSessionObject) {
    logger().Warn("Session is already started");
    return std::nullopt;
  }
  if (preserveSession) logger().Info("Session was stopped but preserved, starting automatically");
  preserveSession = false;
  auto session = std::make_shared<SessionObject>();
  session->startTimeTimer = timer;
  session->startTimeOs = GetOSTimeSeconds();
  session->startTimestamp = Now();
  SessionStartPayload payload;
  payload.app_key = appKey;
  payload.device_key = deviceKeyOrNull();
  payload.timestamp = session->startTimestamp;
  if (!sessionName) {
    currentSessionObject = session;
    session->key = FreshKey();
  } else {
    if (sessions->contains(*sessionName)) {
      logger().Error("Session with name " + *sessionName + " already exists");
      return std::nullopt;
    }
    if (expectedDurationSeconds < 1) {
      logger().Error("Expected duration for named session" + *sessionName +
                     " must be greater than 0");
      return std::nullopt;
    }
    payload.name = sessionName;
    session->expectedDurationSeconds = expectedDurationSeconds;
    payload.duration = static_cast<float>(expectedDurationSeconds);
    session->key = sessionName;
  }
  sessions->set(*session->key, session);
  auto data = dataWithKey();
  data->sessionObject = session;
  session->startRowId = LudexNetwork::QueueRequest(compact(payload), TAG_SESSION_START, data);
  LudexCache::SetSessions(sessions, true);
  logger().Info("Creating new session " + text(session->startRowId) + " T" +
                floatToText(session->startTimeTimer));
  if (pauseTimer) logger().Warn("Internal timer is paused!");
  return session->startRowId;
}

std::optional<int32_t> Ludex::Stop(std::optional<std::string> sessionName, bool preserve) {
  std::shared_ptr<SessionObject> session = currentSessionObject;
  if (sessionName) {
    auto* named = sessions->find(*sessionName);
    if (named == nullptr) {
      logger().Warn("Could not stop session, no session found with name " + *sessionName);
      return std::nullopt;
    }
    session = *named;
  }
  if (!session) {
    logger().Warn("Could not stop session, no current session found");
    return std::nullopt;
  }
  float earned = 0;
  int32_t reported = -1;
  if (session->wasPending) {
    session->durationTimer = -1;
    session->durationOs = -1;
    logger().Info("Session was pending, duration determined by server");
  } else {
    if (preserve) {
      logger().Info("Stopping and preserving session, will restart automatically");
      if (preserveSession) {
        logger().Warn("Session was already preserved before, this is not intended to happen");
      }
      preserveSession = true;
    }
    session->endTimeTimer = timer;
    session->endTimeOs = GetOSTimeSeconds();
    session->endTimestamp = Now();
    session->durationTimer = session->endTimeTimer - session->startTimeTimer;
    session->durationOs = static_cast<int32_t>(*session->endTimeOs -
                                               session->startTimeOs.value_or(*session->endTimeOs));
    checkpointCoins = 0;
    const int64_t t = wholeSeconds(*session->durationTimer);
    const int64_t o = *session->durationOs;
    if (timingSeemsOk(t, o)) {
      reported = static_cast<int32_t>(o);
      if (active) {
        logger().Info("Session time seems ok");
        earned = std::min(static_cast<float>(o) / 60.0f * static_cast<float>(redeemRate),
                          Cap(session->checkpoints.size()));
        pendingCoins = std::max(0.0f, pendingCoins + earned);
        ShowCoins(coins + pendingCoins, true, preserve);
      }
    } else {
      logger().Info("Session time mismatch T" + std::to_string(t) + " from OS" + std::to_string(o) +
                    " duration to be determined by server");
    }
  }
  SessionStopPayload payload;
  payload.app_key = appKey;
  payload.device_key = deviceKeyOrNull();
  payload.timestamp = session->endTimestamp;
  payload.session_id = session->session_id;
  payload.duration = static_cast<float>(reported);
  const bool waiting = !session->session_id;
  session->isLocal = waiting;
  auto data = dataWithKey();
  data->sessionObject = session;
  session->stopRowId =
      LudexNetwork::QueueRequest(compact(payload), TAG_SESSION_STOP, data, waiting);
  LudexCache::SetSessions(sessions, true);
  logger().Info(std::string("Stopping") + (waiting ? " local" : "") + " session " +
                text(session->startRowId) + " worth " + floatToText(earned) + "LC");
  currentSessionObject = nullptr;
  return session->stopRowId;
}

std::optional<int32_t> Ludex::Checkpoint() {
  const std::shared_ptr<SessionObject> session = currentSessionObject;
  if (!session || session->wasPending) {
    logger().Warn("Could not checkpoint session, no current session found");
    return std::nullopt;
  }
  float baseTimer = session->startTimeTimer;
  int64_t baseOs = session->startTimeOs.value_or(GetOSTimeSeconds());
  if (session->lastCheckpointKey) {
    if (auto* last = session->checkpoints.find(*session->lastCheckpointKey); last && *last) {
      baseTimer = (*last)->timeTimer.value_or(baseTimer);
      baseOs = (*last)->timeOs.value_or(baseOs);
    }
  }
  auto checkpoint = std::make_shared<ludex::Checkpoint>();
  checkpoint->timeTimer = timer;
  checkpoint->timeOs = GetOSTimeSeconds();
  checkpoint->timestamp = Now();
  checkpoint->key = FreshKey(session);
  session->checkpoints.set(*checkpoint->key, checkpoint);
  session->lastCheckpointKey = checkpoint->key;
  checkpoint->durationTimer = timer - baseTimer;
  checkpoint->durationOs = *checkpoint->timeOs - baseOs;
  const int64_t t = wholeSeconds(*checkpoint->durationTimer);
  const int64_t o = *checkpoint->durationOs;
  float earned = 0;
  int32_t reported = -1;
  if (timingSeemsOk(t, o)) {
    reported = static_cast<int32_t>(o);
    if (active) {
      logger().Info("Session checkpoint time seems ok");
      earned = static_cast<float>(o) / 60.0f * static_cast<float>(redeemRate);
      checkpointCoins =
          std::min(std::max(0.0f, checkpointCoins + earned), Cap(session->checkpoints.size()));
      ShowCoins(coins + checkpointCoins, true, false);
    }
  } else {
    logger().Info("Session checkpoint time mismatch T" + std::to_string(t) + " from OS" +
                  std::to_string(o));
  }
  SessionCheckpointPayload payload;
  payload.app_key = appKey;
  payload.device_key = deviceKeyOrNull();
  payload.timestamp = checkpoint->timestamp;
  payload.session_id = session->session_id;
  payload.duration = static_cast<float>(reported);
  const bool waiting = !session->session_id;
  session->isLocal = waiting;
  auto data = dataWithKey();
  data->checkpoint = checkpoint;
  checkpoint->rowId =
      LudexNetwork::QueueRequest(compact(payload), TAG_SESSION_CHECKPOINT, data, waiting);
  LudexCache::SetSessions(sessions, true);
  logger().Info(std::string("Checkpoint") + (waiting ? " local" : "") + " session " +
                text(session->startRowId) + " worth " + floatToText(earned) + "LC");
  return checkpoint->rowId;
}

void Ludex::InitializePendingSessions() {
  sessions = LudexCache::GetSessions();
  std::vector<std::string> dropped;
  // Stopping a recovered session changes the map; walk a copy of its entries.
  const std::vector<SessionMap::Entry> entries(sessions->begin(), sessions->end());
  for (const auto& [key, session] : entries) {
    if (session) RecoverSession(key, session, dropped);
  }
  for (const std::string& key : dropped) sessions->erase(key);
  LudexCache::SetSessions(sessions, false);
}

void Ludex::RecoverSession(const std::string& key, const std::shared_ptr<SessionObject>& session,
                           std::vector<std::string>& dropped) {
  const auto held = [](const std::optional<int32_t>& rowId) {
    return rowId && LudexNetwork::GetQueueData(*rowId) != nullptr;
  };
  auto stopAgain = [&] {
    currentSessionObject = session;
    session->wasPending = true;
    StopSession(std::nullopt, false);
  };
  if (session->stopRowId && session->session_id) {
    logger().Info("Stop pending remote stop " + text(session->stopRowId) + " S" +
                  text(session->session_id));
    if (held(session->stopRowId)) {
      logger().Info("Stop is present on queue " + text(session->stopRowId));
    } else {
      stopAgain();
    }
  } else if (session->stopRowId) {
    logger().Warn("Stop pending remote start " + text(session->stopRowId));
    if (session->startRowId && held(session->stopRowId)) {
      if (held(session->startRowId)) {
        LudexNetwork::Pause(*session->stopRowId);
        LudexNetwork::Unpause(*session->startRowId);
      } else {
        logger().Warn("Deleting session stop" + text(session->stopRowId) +
                      "with missing start session_id and queue data");
        LudexNetwork::Delete(*session->stopRowId);
        dropped.push_back(key);
      }
    }
  } else if (session->session_id) {
    logger().Warn("Stop pending remote session " + text(session->startRowId) + " S" +
                  text(session->session_id));
    stopAgain();
  } else {
    logger().Warn("Start pending remote start " + text(session->startRowId));
    if (!held(session->startRowId)) dropped.push_back(key);
  }
}

std::shared_ptr<SessionObject> Ludex::GetSessionObject(
    const std::shared_ptr<LudexNetworkData>& data) {
  if (!data || !data->sessionObject) {
    logger().Warn("Network session object is null");
    return nullptr;
  }
  const auto& key = data->sessionObject->key;
  if (!key) {
    logger().Warn("Session object key is null");
    return nullptr;
  }
  auto* session = sessions->find(*key);
  if (session == nullptr || !*session) {
    logger().Warn("Session not found for key " + *key);
    return nullptr;
  }
  return *session;
}

void Ludex::RunHooks(const std::vector<SessionHook>& hooks, std::optional<int32_t> rowId,
                     const std::shared_ptr<LudexNetworkData>& data, const char* kind) {
  const LudexNetworkData empty;
  for (const SessionHook& hook : std::vector<SessionHook>(hooks)) {
    if (!hook) continue;
    try {
      hook(rowId, data ? *data : empty);
    } catch (const std::exception& e) {
      logger().Error(std::string("Session ") + kind + " listener failed: " + e.what());
    }
  }
}

std::optional<bool> Ludex::SessionStartListener(const RequestEvent& requestEvent,
                                                const std::shared_ptr<LudexNetworkData>& data) {
  if (requestEvent.isError) {
    logger().Error("Error on session start listener");
    return std::nullopt;
  }
  const auto contents = readContents<SessionStartContents>(requestEvent);
  if (!contents) {
    logger().Error("Error session start invalid data");
    return std::nullopt;
  }
  if (contents->error) return HandleServerError(*contents, data);
  const auto session = GetSessionObject(data);
  if (!session) return std::nullopt;
  if (!contents->session_id) {
    // Nothing to confirm with; the stop keeps waiting and the next start-up recovers it.
    logger().Warn("Session start answer without session_id");
    return std::nullopt;
  }
  session->session_id = contents->session_id;
  // Checkpoints queued before the confirmation wait paused for the id too; they go first, so
  // that the service sees them before the stop.
  for (const auto& [key, checkpoint] : session->checkpoints) {
    if (!checkpoint || !checkpoint->rowId) continue;
    if (auto record = LudexNetwork::record(*checkpoint->rowId);
        record && record->status == ID_STATUS::PAUSED) {
      LudexNetwork::ModifyPendingSessionStop(*checkpoint->rowId, session->session_id, true);
    }
  }
  if (session->stopRowId) {
    LudexNetwork::ModifyPendingSessionStop(*session->stopRowId, session->session_id, true);
  }
  LudexCache::SetSessions(sessions, true);
  logger().Info("Started session " + text(session->startRowId) + " S" + text(session->session_id));
  RunHooks(sessionStartListeners, session->startRowId, data, "start");
  return std::nullopt;
}

std::optional<bool> Ludex::SessionStopListener(const RequestEvent& requestEvent,
                                               const std::shared_ptr<LudexNetworkData>& data) {
  if (requestEvent.isError) {
    logger().Error("Error on session stop listener");
    return std::nullopt;
  }
  const auto contents = readContents<SessionStopContents>(requestEvent);
  if (!contents) {
    logger().Error("Error session stop invalid data");
    return std::nullopt;
  }
  if (contents->error) return HandleServerError(*contents, data);
  auto session = GetSessionObject(data);
  if (!session) {
    logger().Warn("(Stop) No session object, using remote");
    session = data ? data->sessionObject : nullptr;
  }
  if (!session) return std::nullopt;
  logger().Info(std::string("Stopped ") + (session->wasPending ? "pending " : "") + "session " +
                text(session->startRowId) + " S" + text(session->session_id) + " duration s" +
                wholeText(std::trunc(contents->duration)) + " t" +
                wholeText(std::nearbyint(session->durationTimer.value_or(0))));
  CheckCoins(*contents, false);
  CheckActive(*contents);
  if (session->key) sessions->erase(*session->key);
  LudexCache::SetSessions(sessions, true);
  RunHooks(sessionStopListeners, session->stopRowId, data, "stop");
  return std::nullopt;
}

std::optional<bool> Ludex::SessionCheckpointListener(
    const RequestEvent& requestEvent, const std::shared_ptr<LudexNetworkData>& data) {
  if (requestEvent.isError) {
    logger().Error("Error on session checkpoint listener");
    return std::nullopt;
  }
  const auto contents = readContents<SessionCheckpointContents>(requestEvent);
  if (!contents) {
    logger().Error("Error session checkpoint invalid data");
    return std::nullopt;
  }
  if (contents->error) return HandleServerError(*contents, data);
  const auto checkpoint = data ? data->checkpoint : nullptr;
  logger().Info("Checkpoint session S" + text(contents->session_id) + " duration s" +
                wholeText(std::trunc(contents->duration)) + " t" +
                wholeText(std::nearbyint(checkpoint ? checkpoint->durationTimer.value_or(0) : 0)));
  RunHooks(sessionCheckpointListeners, checkpoint ? checkpoint->rowId : std::nullopt, data,
           "checkpoint");
  return std::nullopt;
}

bool Ludex::HandleServerError(const ErrorContents& contents,
                              const std::shared_ptr<LudexNetworkData>& data) {
  if (!contents.code) return true;
  switch (*contents.code) {
    case CODE_ERROR_NO_DEVICE:
    case CODE_ERROR_DEVICE_APP_MISMATCH:
      return HandleNoDeviceError(contents, data);
    case CODE_ERROR_NO_SESSION_START:
      HandleNoSessionStartError(contents, data);
      return true;
    default:
      return true;
  }
}

bool Ludex::HandleNoDeviceError(const ErrorContents& /*contents*/,
                                const std::shared_ptr<LudexNetworkData>& data) {
  const std::string madeWith = data && data->deviceKey ? *data->deviceKey : std::string();
  if (madeWith == deviceKey && resetDeviceKey.empty()) {
    resetDeviceKey = deviceKey;
    logger().Warn("Wrong device key");
    LudexNetwork::Pause();
    LudexCache::SetDeviceKey("", true);
    deviceKey.clear();
    initialized = false;
    Initialize();
  }
  if (++deviceRetries > 5) {
    deviceRetries = 0;
    return true;
  }
  return false;
}

void Ludex::HandleNoSessionStartError(const ErrorContents& /*contents*/,
                                      const std::shared_ptr<LudexNetworkData>& data) {
  logger().Warn("Received session stop before session start");
  const auto session = GetSessionObject(data);
  if (!session) return;
  if (session->session_id) {
    if (session->retries <= 0 && session->stopRowId) {
      LudexNetwork::ModifyPendingSessionStop(*session->stopRowId, session->session_id, false);
    }
    if (session->retries < INT32_MAX) ++session->retries;
    LudexCache::SetSessions(sessions, true);
  } else if (session->stopRowId) {
    LudexNetwork::Pause(*session->stopRowId);
  }
}

void Ludex::CheckCoins(const LudexContents& contents, bool instant) {
  if (contents.coins_max_start) coinsMaxStart = *contents.coins_max_start;
  if (contents.coins_max_checkpoint) coinsMaxCheckpoint = *contents.coins_max_checkpoint;
  if (contents.coins_max_total) coinsMaxTotal = *contents.coins_max_total;
  if (contents.rate) redeemRate = *contents.rate;
  LudexCache::SetCoinsMaxStart(coinsMaxStart);
  LudexCache::SetCoinsMaxCheckpoint(coinsMaxCheckpoint);
  LudexCache::SetCoinsMaxTotal(coinsMaxTotal);
  LudexCache::SetRedeemRate(redeemRate, true);
  if (!contents.coins) return;
  const float answer = *contents.coins;
  if (pendingCoins > 0) {
    const double expected = std::floor(static_cast<double>(coins + pendingCoins) + 0.0001);
    if (expected != std::floor(static_cast<double>(answer) + 0.0001)) {
      logger().Warn("Invalid pending coins, had " + floatToText(pendingCoins) +
                    ", difference: " + floatToText(answer - (coins + pendingCoins)));
    } else {
      logger().Info("Pending coins matched expected");
    }
    pendingCoins = 0;
  }
  pastCoins = coins;
  coins = answer;
  LudexCache::SetPastCoins(pastCoins);
  LudexCache::SetCoins(coins);
  LudexCache::SetPendingCoins(pendingCoins, true);
  ShowCoins(coins, instant, false);
  logger().Info("Wallet has " + floatToText(coins) + " Ludex Coins");
}

void Ludex::CheckActive(const LudexContents& contents) {
  if (!contents.active) return;
  if (!*contents.active) {
    logger().Warn("Marketplace set to inactive, hiding buttons, sessions do not award LC");
    if (createMarketOn == CreateMarket::OnInit) {
      if (LudexScreens* ui = screens()) ui->DestroyActive();
    }
  }
  active = *contents.active;
  if (LudexScreens* ui = screens()) ui->SetButtonsActive(active);
  LudexCache::SetActive(active, true);
}

void Ludex::CheckCountries(const InitializeContents& contents) {
  std::vector<std::string> codes;
  for (const std::string& part : engine::text::split(contents.countries.value_or("US,MX"), ',')) {
    codes.push_back(engine::text::trim(part));
  }
  if (LudexScreens* ui = screens()) ui->SetCountries(codes);
}

void Ludex::CheckCompany(const InitializeContents& contents) {
  const std::string company = contents.company.value_or("");
  const std::string privacy = contents.company_privacy.value_or("");
  if (company.empty() || privacy.empty()) return;
  if (LudexScreens* ui = screens()) ui->SetCompanyData(company, privacy);
}

void Ludex::CheckNotifications(const InitializeContents& contents) {
  if (LudexScreens* ui = screens()) ui->SetNotifications(contents.notifications.value_or(0));
}

// ---------------------------------------------------------------- events, gifts, deep links

bool Ludex::ValidateEventName(const std::string& name, bool isInternal) {
  if (name.empty()) return false;
  return isInternal || !engine::text::startsWith(name, "lx-");
}

bool Ludex::ValidateEventData(const std::optional<EventData>& data) {
  if (!data || data->empty()) return true;
  if (data->contains("lx-development") || data->contains("lx-internal")) {
    logger().Error("Invalid event data, reserved key");
    return false;
  }
  for (const auto& [key, value] : *data) {
    if (value.isNull()) {
      logger().Error("Invalid event data, null value");
      return false;
    }
    const EventValueType* type = VALID_EVENT_KEY_TYPES().find(key);
    if (type == nullptr) {
      logger().Error("Invalid event data, unknown key " + key);
      return false;
    }
    if (!value.is(*type)) {
      logger().Error("Event data type for key " + key + " should be " +
                     std::string(EventValue::typeName(*type)));
      return false;
    }
  }
  return true;
}

void Ludex::LogEvent(const std::string& name, std::optional<EventData> data, bool isInternal) {
  if (Ludex* main = instance.get()) main->QueueEvent(name, std::move(data), isInternal);
}

void Ludex::QueueEvent(const std::string& name, std::optional<EventData> data, bool isInternal) {
  if (!ValidateEventName(name, isInternal) || !ValidateEventData(data)) {
    logger().Warn("Invalid event name or data");
    return;
  }
  if (inEditor || isInternal) {
    if (!data) data = EventData{};
    if (inEditor) data->set("lx-development", true);
    if (isInternal) data->set("lx-internal", true);
  }
  EventPayload payload;
  payload.device_key = deviceKeyOrNull();
  payload.event_name = name;
  payload.data = data;
  const EventValue* type = data ? data->find("type") : nullptr;
  logger().Info("Log " + name + " event" + (type ? type->text() : std::string()));
  LudexNetwork::QueueRequest(compact(payload), TAG_EVENT, dataWithKey(), deviceKey.empty(), 0);
}

std::optional<bool> Ludex::EventsListener(const RequestEvent& requestEvent,
                                          const std::shared_ptr<LudexNetworkData>& data) {
  if (requestEvent.isError) return std::nullopt;
  const auto contents = readContents<EventContents>(requestEvent);
  if (!contents) {
    logger().Error("Events error: invalid message contents");
    return std::nullopt;
  }
  if (contents->error) {
    logger().Error("Events error: " + contents->message.value_or(""));
    return HandleServerError(*contents, data);
  }
  logger().Info("Saved " + contents->event_name.value_or("") + " event");
  return std::nullopt;
}

void Ludex::UIEventListener(const std::string& id, const std::optional<std::string>& state,
                            bool toggleSession) {
  if (id.empty()) return;
  EventData data;
  if (state) data.set("state", *state);
  if (toggleSession) {
    if (preserveSession) {
      StartSession(std::nullopt, 0);
    } else if (Ludex* main = instance.get(); main && main->currentSessionObject) {
      StopSession(std::nullopt, true);
    }
  }
  LogEvent(id, std::move(data), true);
}

void Ludex::GiftEventListener(const std::string& giftToken) {
  Ludex* main = instance.get();
  if (main == nullptr) return;
  main->giftTokens->set(giftToken, true);
  LudexCache::SetGiftTokens(main->giftTokens, true);
  if (main->giftAutoListener.empty()) return;
  engine::Ref<Ludex> self(main);
  NextGift([self](const GiftListenerEvent& e) {
    Ludex* ludex = self.get();
    if (ludex == nullptr) return;
    try {
      ludex->giftAutoListener.raise(e);
    } catch (const std::exception&) {
      logger().Error("Error invoking global Gift Listener");
    }
  });
}

bool Ludex::NextGift(GiftListener listener) {
  Ludex* main = instance.get();
  return main ? main->RedeemNext(std::move(listener)) : false;
}

bool Ludex::RedeemNext(GiftListener listener) {
  if (giftHandle.running()) return false;
  if (giftTokens->empty()) return false;
  auto& [token, waiting] = *giftTokens->begin();
  if (token.empty() || !waiting) return false;
  waiting = false;
  giftListener = std::move(listener);
  redeemingToken_ = token;
  GiftUnlockPayload payload;
  payload.device_key = deviceKey;
  payload.gift_token = token;
  engine::Ref<Ludex> self(this);
  giftHandle = startRoutine(LudexNetwork::RequestPost(endpoint(URL_GIFT), compact(payload),
                                                      [self](const RequestEvent& e) {
                                                        if (Ludex* ludex = self.get())
                                                          ludex->GiftNetworkListener(e);
                                                      }));
  return true;
}

void Ludex::GiftNetworkListener(const RequestEvent& requestEvent) {
  std::optional<GiftContents> contents;
  if (requestEvent.isError) {
    logger().Warn("Error redeeming gift");
  } else if (contents = readContents<GiftContents>(requestEvent); !contents) {
    logger().Warn("Missing response contents on redeem network listener");
  } else {
    // An answer that names no token ends the redemption that was sent.
    const std::string token = contents->gift_token.value_or(redeemingToken_);
    giftTokens->erase(token);
    LudexCache::SetGiftTokens(giftTokens, true);
    if (contents->error) {
      logger().Warn("Error redeeming gift on server, token deleted");
    } else {
      logger().Info("Next gift token redeemed succesfuly");
      if (giftListener) {
        try {
          giftListener(GiftListenerEvent{contents->gift_name.value_or(""), contents->redeem_index});
        } catch (const std::exception& e) {
          logger().Error(std::string("Gift listener failed: ") + e.what());
        }
      }
    }
  }
  redeemingToken_.clear();
  giftHandle = {};
}

void Ludex::CheckDeeplink(const std::string& url) {
  LogEvent("lx-system", typed("applicationOpen"), true);
  if (url.empty()) return;
  try {
    static const auto scheme = engine::Regex::compile(".+://");
    std::string rest = url;
    if (auto match = scheme ? scheme->match(url) : std::nullopt) rest = url.substr(match->end());
    if (rest.empty()) return;
    if (rest.back() == '#') rest.pop_back();
    const auto parts = engine::text::split(rest, '/');
    const std::string action = parts.empty() ? std::string() : parts[0];
    const std::string magicData = parts.size() > 1 ? parts[1] : std::string();
    if (action.empty()) {
      logger().Warn("No action found for deeplink");
      return;
    }
    logger().Info("Executing deep link action " + action);
    if (action == "lx-magiclogin") {
      OpenMagicLogin(magicData);
    } else {
      logger().Warn("No action found for deeplink");
    }
  } catch (const std::exception& e) {
    logger().Warn(std::string("Could not open deeplink action: ") + e.what());
  }
}

void Ludex::OpenMagicLogin(const std::string& magicData) {
  std::string failure = "the market view does not exist";
  LudexScreens* ui = screens();
  if (ui == nullptr || !ui->MagicLogin(magicData, GenerateMagicSignature(magicData), failure)) {
    logger().Warn("Could not open deeplink action: " + failure);
  }
}

std::string Ludex::GenerateMagicSignature(const std::string& magicData) const {
  return engine::crypto::md5Hex(magicData + deviceKey + appKey);
}

ENGINE_REGISTER_COMPONENT(Ludex, "Ludex") {}

}  // namespace ludex
