/*
 * Holds the game-wide state and drives start-up, reloads after an absence, day streaks and
 * spawning. awake loads the templates and decides whether this start needs a reload; StartUp acts
 * on that answer and sends the reload event later. Regaining focus can rebuild the whole scene,
 * and the static members carry the decision across to the next manager. Losing focus or quitting
 * asks listeners to save.
 */
#include "game/core/GameManager.h"

#include <optional>
#include <utility>

#include "engine/content/AssetLibrary.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/time/DateTime.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/SpawnManager.h"
#include "game/core/ToolClass.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/UpgradableControl.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/TimeManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/PopupClass.h"
#include "game/screens/ToolSelector.h"
#include "game/services/MarketButton.h"
#include "game/services/NotificationManager.h"
#include "game/tutorial/TutorialManager.h"
#include "ludex/Session.h"

namespace pondaro {

engine::Ref<GameManager> GameManager::main;
engine::Ref<FarmManager> GameManager::farm;
engine::Ref<PlayerControl> GameManager::farmer;
engine::Ref<UpgradableControl> GameManager::upgrade;
engine::Ref<StoreControl> GameManager::store;
engine::Ref<engine::GameObject> GameManager::selected;
std::string GameManager::gateName;
GameManager::gamestate GameManager::state = GameManager::gamestate::Play;
GameManager::gamestate GameManager::prevState = GameManager::gamestate::Play;
bool GameManager::waitPass = false;
int GameManager::dayStreak = 0;
int GameManager::offtime = 0;
// Static because the manager that sets it is destroyed by the scene reload; the next one reads it
// in awake.
bool GameManager::reloadOnStart_ = false;

void GameManager::awake() {
  LoadPrefabs();
  if (!main) main = this;
  // Decided when created, so that every part's first-active step reads this start's answer.
  const bool rebuilt = std::exchange(reloadOnStart_, false);
  waitPass = TimeManager::CheckDate(kReloadStampKey) || rebuilt;
  // Set before StartUp runs, so that parts asking ReloadPending early already get the right
  // answer.
  reloadPending_ = waitPass;
}

bool GameManager::ReloadPending() {
  const GameManager* manager = main.get();
  return manager != nullptr && manager->reloadPending_;
}

void GameManager::LoadPrefabs() {
  prefabs.clear();
  for (engine::GameObject* prefab : engine::AssetLibrary::current().templates("Prefabs")) {
    // try_emplace leaves an existing entry untouched, which is why the first template of a name
    // wins.
    if (!prefabs.try_emplace(prefab->name(), prefab).second) {
      engine::log::warning("two templates named \"" + prefab->name() + "\"; the first is used");
    }
  }
}

void GameManager::SetState(gamestate newState) {
  // Setting the current state again must not overwrite prevState: Play, Menu, Menu still leaves
  // Play as the previous one.
  if (newState != state) prevState = state;
  state = newState;
}

bool GameManager::CheckSpawns(const std::string& prefabName) const {
  return prefabs.contains(prefabName);
}

engine::GameObject* GameManager::GetSpawn(const std::string& prefabName) const {
  const auto it = prefabs.find(prefabName);
  return it == prefabs.end() ? nullptr : it->second.get();
}

engine::GameObject* GameManager::SpawnObj(const engine::GameObject* prefab,
                                          engine::Transform* parent, engine::Vec3 position) {
  if (prefab == nullptr) return nullptr;
  engine::GameObject* made = nullptr;
  // Only templates tagged "Drop" are recycled, looked up by template name. Other templates, and
  // drops with no idle instance, are created new.
  DropItemControl* idle =
      prefab->compareTag("Drop") ? DropItemControl::IdleDrop(prefab->name()) : nullptr;
  if (idle != nullptr) {
    // Only x and y are handed over; parent and position.z matter just for newly created objects.
    made = idle->ReUse(position.x, position.y);
    made->setName(prefab->name());
  } else {
    made = SpawnManager::CreateNamed(world(), *prefab, parent, position);
  }
  spawn = made;
  return made;
}

void GameManager::PayUpgrade() {
  if (UpgradableControl* building = upgrade.get()) building->Upgrade();
}

void GameManager::AppQuit() { engine::Application::quit(); }

void GameManager::RaiseSaveData() {
  if (EventManager* hub = EventManager::main.get()) hub->onSaveData.raise();
}

void GameManager::RaiseReloadData() {
  if (EventManager* hub = EventManager::main.get()) hub->onReloadData.raise();
}

void GameManager::SetTime() {
  engine::Prefs& prefs = engine::prefs();
  prefs.setString(kVersionKey, engine::Application::version());
  // Read before the start date is stored further down; after that the key exists and this would be
  // false.
  const bool firstStart = !prefs.hasKey(kStartDateKey);
  TutorialManager* tutorial = TutorialManager::main.get();
  UserManager* user = UserManager::main.get();
  if (tutorial && tutorial->tutorialFinished && firstStart && user) {
    // The starting coins are given only when the tutorial is already finished and no start date
    // has been stored.
    if (UserManager::Item* coins = user->GetItemByName("Coins", false)) coins->ForceAmount(10000);
  }
  TimeManager::SetDate(kReloadStampKey, 0, newMinutes);
  if (firstStart) TimeManager::SetDate(kStartDateKey, 0, 0);
  // Measured after the new stamp is stored, so the span refers to the coming reload and not the
  // one just reached.
  offtime = TimeManager::GetSpan(kReloadStampKey).minutes();
  prefs.setInt(kOffTimeKey, offtime);
  UpdateDayStreak();
}

void GameManager::UpdateDayStreak() {
  engine::Prefs& prefs = engine::prefs();
  // Whole calendar days are compared, so play at 23:50 and again at 00:10 counts as two days in a
  // row.
  const engine::DateTime today = engine::DateTime::now().date();
  const std::optional<int64_t> last = TimeManager::StoredMoment(kLastDayKey);
  // The streak falls back to 1 unless a case below applies. With 4 stored, the same day keeps 4,
  // the next day gives 5, and a longer gap or a clock set back gives 1.
  int streak = 1;
  if (last && prefs.hasKey(kDayStreakKey)) {
    const int daysSince = (today - engine::DateTime(*last).date()).days();
    const int previous = prefs.getInt(kDayStreakKey);
    if (daysSince == 0) streak = previous;
    if (daysSince == 1) streak = previous + 1;
  }
  // Written only after the old date has been read; stored earlier, it would make the difference 0
  // each time.
  TimeManager::SetDate(kLastDayKey, 0, 0);
  prefs.setInt(kDayStreakKey, streak);
  dayStreak = streak;
}

void GameManager::StartUp() {
  state = gamestate::Play;
  if (waitPass) {
    // SetTime ends by updating the day streak, so both branches do that exactly once.
    SetTime();
    // Listeners subscribe when they first become active, in any order: the event goes out once
    // every first-active step of the scene has run.
    reloadPending_ = true;
    invoke("StartUpReload", 0, [this] { StartUpReload(); });
  } else {
    UpdateDayStreak();
  }
}

void GameManager::StartUpReload() {
  // Cleared before the event goes out, so a listener that asks ReloadPending while handling it
  // gets false.
  reloadPending_ = false;
  RaiseReloadData();
}

void GameManager::onApplicationFocus(bool focused) {
  if (focused) {
    FocusGained();
  } else {
    FocusLost();
  }
}

void GameManager::FocusGained() {
  MarketButton::Update(nullptr);
  ludex::Session::Start(std::nullopt, 0);
  if (ParticleManager* particles = ParticleManager::main.get()) {
    engine::Camera* camera = engine::Camera::main();
    const engine::Vec3 at = camera ? camera->transform().position() : engine::Vec3();
    particles->PlayParticle("LXCoins", at, engine::Vec3());
  }
  // Zero or less means the reload moment has passed while the game was away.
  if (TimeManager::TimeForNextReload() <= 0) ReloadAfterAbsence();
  NotificationManager::CancelAllNotifications();
}

void GameManager::ReloadAfterAbsence() {
  waitPass = true;
  if (FarmManager* farmManager = farm.get()) farmManager->update = true;
  if (state == gamestate::Menu) {
    // The open menu stays; the data catches up in place.
    RaiseReloadData();
    return;
  }
  // Saving comes first, while the listeners of the old scene still exist to store their data.
  RaiseSaveData();
  // This list and the popup list are static and outlive the scene; left filled, they would carry
  // entries of the old scene into the new one.
  DropItemControl::offDrops.clear();
  PopupClass::pops.clear();
  // Makes the next manager treat its start as a reload even if its own date check says no.
  reloadOnStart_ = true;
  world().loadScene(world().activeScene());
  // Lapses with this component when the reload destroys it.
  invoke("StartUp", 1.0f, [this] { StartUp(); });
}

void GameManager::FocusLost() {
  ludex::Session::Stop(std::nullopt);
  if (ToolSelector* selector = ToolSelector::main.get()) {
    for (const auto& tool : selector->tools) {
      // One worn-out tool is enough: the loop stops after the first, so several of them still send
      // a single notice, timed for the next reload.
      if (tool && tool->strength == 0) {
        NotificationManager::SendNotification(NotificationManager::NotificationType::RepairedTool,
                                              TimeManager::TimeForNextReload());
        break;
      }
    }
  }
  NotificationManager::SendNotification(NotificationManager::NotificationType::Retention1h, 0);
  NotificationManager::SendNotification(NotificationManager::NotificationType::Retention1d, 0);
  // Mobile systems may end an app in the background without a quit callback, so progress is saved
  // here as well as in onApplicationQuit.
  RaiseSaveData();
}

void GameManager::onApplicationQuit() { RaiseSaveData(); }

ENGINE_REGISTER_COMPONENT(GameManager, "GameManager") {
  b.op("PayUpgrade", &GameManager::PayUpgrade);
  b.op("AppQuit", &GameManager::AppQuit);
  b.op("SetState", [](engine::Component&, const engine::CallArg& arg) {
    // The state arrives as its enum number; an argument of another type is ignored and the state
    // stays as it is.
    if (const int* value = std::get_if<int>(&arg)) {
      GameManager::SetState(static_cast<GameManager::gamestate>(*value));
    }
  });
}

}  // namespace pondaro
