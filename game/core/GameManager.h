#pragma once

#include <map>
#include <string>

#include "engine/content/EnumNames.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace pondaro {

class FarmManager;
class PlayerControl;
class StoreControl;
class UpgradableControl;

// The game's global state, the template registry the farm's objects are created from, the shared
// references between parts, and the start-up time bookkeeping. It reacts to the application's
// life: a return after the reload period rebuilds the farm, leaving saves the game.
class GameManager : public engine::Component {
 public:
  enum class gamestate { Play = 0, Menu = 1, Tutorial = 2 };

  // Shared for the whole run; they outlive a scene reload.
  static engine::Ref<GameManager> main;
  static engine::Ref<FarmManager> farm;
  static engine::Ref<PlayerControl> farmer;
  static engine::Ref<UpgradableControl> upgrade;
  static engine::Ref<StoreControl> store;
  static engine::Ref<engine::GameObject> selected;
  static std::string gateName;
  static gamestate state;
  static gamestate prevState;
  static bool waitPass;
  static int dayStreak;
  static int offtime;

  // The reload period in minutes.
  int newMinutes = 30;
  // The object created or reused by the last SpawnObj.
  engine::Ref<engine::GameObject> spawn;
  // Template objects of the resource folder "Prefabs" by object name.
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> prefabs;

  template <class V>
  void fields(V& v) {
    v("newMinutes", newMinutes);
  }

  static void SetState(gamestate newState);
  bool CheckSpawns(const std::string& prefabName) const;
  // The template of that name, or null.
  engine::GameObject* GetSpawn(const std::string& prefabName) const;
  // Creates an object from the template (an idle drop is reused for a "Drop" template), named
  // exactly after the template; null when the template is missing.
  engine::GameObject* SpawnObj(const engine::GameObject* prefab, engine::Transform* parent,
                               engine::Vec3 position);
  void PayUpgrade();
  // The start-up bookkeeping of the reload period and the day streak.
  void SetTime();
  void AppQuit();
  // True from creation until the start-up's `onReloadData` went out: parts that catch up on
  // their own when first active leave it to that event.
  static bool ReloadPending();

  // Preference keys of the bookkeeping.
  static constexpr const char* kVersionKey = "version";
  static constexpr const char* kReloadStampKey = "pastTimeStamp";
  static constexpr const char* kStartDateKey = "startDate";
  static constexpr const char* kOffTimeKey = "OffTime";
  static constexpr const char* kLastDayKey = "LastDay";
  static constexpr const char* kDayStreakKey = "dayStreak";

 protected:
  void awake() override;
  void start() override { StartUp(); }
  void onApplicationFocus(bool focused) override;
  void onApplicationQuit() override;

 private:
  void LoadPrefabs();
  void StartUp();
  void FocusGained();
  void FocusLost();
  void ReloadAfterAbsence();
  // Counts the calendar days in a row on which the game was started.
  void UpdateDayStreak();
  static void RaiseSaveData();
  static void RaiseReloadData();
  void StartUpReload();

  // Set when a return after the period rebuilds the scene, so that the fresh manager's start-up
  // catches up also when less than a minute of the period was left.
  static bool reloadOnStart_;
  bool reloadPending_ = false;
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::GameManager::gamestate, "Play", "Menu", "Tutorial");
