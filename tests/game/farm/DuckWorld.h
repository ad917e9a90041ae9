#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioOutput.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/IItem.h"
#include "game/farm/MobObj.h"
#include "game/support/GameContent.h"

namespace duck_test {

// Something edible with a fixed item id that counts how often it was eaten.
class Food : public engine::Component, public pondaro::IItem {
 public:
  int id = 0;
  int eaten = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
  }

  int ReturnId() override { return id; }
  void ItemAction() override { ++eaten; }
  engine::Vec3 ReturnPos() override { return transform().position(); }
};

// Notes the hub's level-up points and selected objects.
class HubNotes : public engine::Component {
 public:
  std::vector<int> levelUps;
  std::vector<std::string> selected;

  template <class V>
  void fields(V&) {}

  void LevelUp(int points) { levelUps.push_back(points); }
  void Selected(engine::GameObject* obj) { selected.push_back(obj ? obj->name() : "none"); }

 protected:
  void start() override;
};

// A farm with a spawn field, the managers ducks talk to, the items they eat and leave, and a
// duck template without a physics body (it walks by its transform, so steps are exact).
class DuckTest : public game_test::GameTest {
 protected:
  DuckTest();
  ~DuckTest() override;

  // Starts the farm scene and lets every object run its first frame.
  void Start();
  // A duck from the template under the spawn field, after its first frame.
  pondaro::MobObj& Spawn(engine::Vec3 at = {});
  // A duck set up by `setUp` before its first frame.
  template <class F>
  pondaro::MobObj& Spawn(engine::Vec3 at, F setUp) {
    pondaro::MobObj& duck = Create(at);
    setUp(duck);
    tw.step();
    return duck;
  }
  // Food of the item with that name at a place.
  Food& FoodOf(const std::string& itemName, engine::Vec3 at = {});
  int ItemId(const std::string& name);
  // Objects under the spawn field named so.
  int CountNamed(const std::string& name);
  engine::GameObject& Field();
  int Played(const std::string& sound) const { return audio->playCount(sound); }
  int Particles(const std::string& effect);
  void Save();
  void RestartFarm();

  std::shared_ptr<engine::RecordingAudioOutput> audio;
  HubNotes* notes = nullptr;

 private:
  pondaro::MobObj& Create(engine::Vec3 at);
};

}  // namespace duck_test
