/*
 * Writes a small farm as JSON files and drives it for the duck tests. The constructor puts the
 * scene, templates, items, sounds, effects and looks into the test's content folder and installs a
 * recording audio output, so all of it is there before Start loads the scene. Ducks then come from
 * the template through Create, and both Spawn forms step one frame afterwards. HubNotes is part of
 * the scene and collects hub events, which tests read through the notes pointer. That pointer is
 * looked up after each scene load, so Start must run before the helpers that reach into the world.
 */
#include "DuckWorld.h"

#include "engine/audio/AudioOutput.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/InventoryManager.h"

namespace duck_test {

ENGINE_REGISTER_COMPONENT(Food, "DuckTestFood") {}
// The scene text creates this component by its registered name, so the string here and the one in
// kScene must change together.
ENGINE_REGISTER_COMPONENT(HubNotes, "DuckTestHubNotes") {}

// Reads the hub without a null check, which relies on EventManager::main being set by the time
// this runs. The scene lists EventManager first on the same object.
void HubNotes::start() {
  pondaro::EventManager* hub = pondaro::EventManager::main.get();
  hub->OnLevelUp.add(this, &HubNotes::LevelUp);
  hub->OnSelectdObj.add(this, &HubNotes::Selected);
}

namespace {

// The path FarmData/Field is used three times: in objDatas, in StoreField and in Field() below.
// Renaming the child object means changing all of them.
constexpr const char* kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"},
      {"type": "GameManager", "fields": {"newMinutes": 30}}, {"type": "TimeManager"},
      {"type": "UserManager"}, {"type": "InventoryManager",
          "fields": {"inventoryList": "Items/InventoryList"}},
      {"type": "AudioPlayer"}, {"type": "ParticleManager"}, {"type": "DuckTestHubNotes"}]},
  {"name": "FarmData", "components": [{"type": "FarmManager",
      "fields": {"objDatas": ["FarmData/Field"], "StoreField": "FarmData/Field"}}],
   "children": [{"name": "Field", "components": [{"type": "StoreObjControl",
      "fields": {"type": "Spawn"}}]}]}]})";

// Parts: two main ones and a free one; the template's grade is 1 of at most 2.
constexpr const char* kDuck = R"({"kind": "Template", "root": {"name": "Duck", "tag": "Mob",
  "components": [
    {"type": "MobObj", "fields": {"prefabName": "Duck", "configNow": 1, "maxGrowth": 3,
        "rndGrowth": 1, "maxLife": 5, "waitTime": 2, "targetDist": 1, "speed": 0.02,
        "sfx": "Quack", "maxConfig": 2, "configs": [1, 1, 0],
        "parts": ["Body,*", "Head,*", "Hat,+"],
        "getItems": ["Items/Carrot"], "giveItems": ["Items/Egg"],
        "getItemDisplay": "Bubble", "icon": "Sprites/Icon"}},
    {"type": "MultiVisualConfig", "fields": {"ConfigObjs": ["Body", "Head", "Hat"]}},
    {"type": "VisibilityBox", "fields": {"size": [1, 1]}}],
  "children": [
    {"name": "Body", "tag": "Visual", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Head", "tag": "Visual", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Hat", "tag": "Visual", "components": [{"type": "SpriteRenderer"}]},
    {"name": "Bubble", "components": [{"type": "SpriteRenderer"}]}]}})";

// playOnAwake is off, so a particle count above zero comes from an effect that was triggered and
// not from loading it.
constexpr const char* kEffect = R"({"kind": "Template", "root": {"name": "%",
  "components": [{"type": "ParticleSystem", "fields": {"settings": {"playOnAwake": false,
      "lifetime": [5, 5], "maxParticles": 100}}}]}})";

constexpr const char* kSound = R"({"duration": 0.1, "voices": [{"wave": "Sine"}]})";

// Fills in the first '%' only, and the text must hold one: with none, find gives npos and
// std::string::replace throws std::out_of_range. The text is taken by value, so one pattern serves
// many names, as kEffect does for "Hearts" and "StarPuff".
std::string Replace(std::string text, const std::string& name) {
  text.replace(text.find('%'), 1, name);
  return text;
}

}  // namespace

// The recorder becomes the current output before any scene exists, so Played counts from the first
// sound on. Writing files here and not in Start leaves a test room to add its own content before
// the scene loads.
DuckTest::DuckTest() : audio(std::make_shared<engine::RecordingAudioOutput>()) {
  engine::AudioOutput::setCurrent(audio);
  content.write("Scenes/Farm.json", kScene);
  content.write("Prefabs/Duck.json", kDuck);
  for (const char* drop : {"DropItem", "Poop"}) {
    content.write(std::string("Prefabs/") + drop + ".json",
                  Replace(R"({"kind": "Template", "root": {"name": "%", "tag": "Drop",
                      "components": [{"type": "DropItemControl"}]}})",
                          drop));
  }
  content.write("Prefabs/SpawnEgg_Duck.json",
                R"({"kind": "Template", "root": {"name": "SpawnEgg_Duck", "tag": "Egg"}})");
  // Duck_10 stands before Duck_1 and BigDuck_2 holds "Duck_2": a containing search finds them.
  content.write("Items/InventoryList.json", R"({"kind": "InventoryList", "fields": {"items": [
      "Items/Coins", "Items/Carrot", "Items/Grass", "Items/Egg", "Items/Poop", "Items/Duck_10",
      "Items/Duck_0", "Items/Duck_1", "Items/BigDuck_2"]}})");
  // These names repeat the paths in the inventory list above; a new item has to go into both.
  for (const char* item :
       {"Coins", "Carrot", "Grass", "Egg", "Poop", "Duck_10", "Duck_0", "Duck_1", "BigDuck_2"}) {
    content.write(std::string("Items/") + item + ".json", R"({"kind": "ItemObj"})");
  }
  for (const char* sound : {"Gulp", "Fart", "Quack", "PetFlair"}) {
    content.write(std::string("SFX/") + sound + ".json", kSound);
  }
  for (const char* effect : {"Hearts", "HeartLevel", "LoopHearts", "DirtPuff", "StarPuff"}) {
    content.write(std::string("Particles/") + effect + ".json", Replace(kEffect, effect));
  }
  // Every look but the hat of variant 1; variant 2 has a body only.
  const char* looks[] = {"Duck_0_Body", "Duck_0_Head", "Duck_0_Hat",
                         "Duck_1_Body", "Duck_1_Head", "Duck_2_Body"};
  // The id inside each file equals its file name, for example Duck_0_Hat in Duck_0_Hat.json.
  for (const char* id : looks) {
    content.write(
        std::string("VisualConfigs/Duck/") + id + ".json",
        std::string(R"({"kind": "VisualConfigList", "fields": {"id": ")") + id + R"("}})");
  }
}

// The current output is global, so it is cleared to keep a later test from playing into this
// test's recorder.
DuckTest::~DuckTest() { engine::AudioOutput::setCurrent(nullptr); }

void DuckTest::Start() {
  LoadScene("Farm");
  tw.step(2);
  notes = world().findObjectsOfType<HubNotes>().front();
}

// Deliberately takes no step: the caller can still change the duck's fields before its first
// frame, which is what the setUp form of Spawn does between Create and tw.step().
pondaro::MobObj& DuckTest::Create(engine::Vec3 at) {
  pondaro::GameManager& game = *pondaro::GameManager::main;
  engine::GameObject* duck = game.SpawnObj(game.GetSpawn("Duck"), &Field().transform(), at);
  return *duck->getComponent<pondaro::MobObj>();
}

pondaro::MobObj& DuckTest::Spawn(engine::Vec3 at) {
  return Spawn(at, [](pondaro::MobObj&) {});
}

// The object gets no parent, so CountNamed, which looks under the field, does not count it. No
// step is taken here either; the caller decides when the food has its first frame.
Food& DuckTest::FoodOf(const std::string& itemName, engine::Vec3 at) {
  engine::GameObject* go = world().createObject(itemName);
  go->transform().setPosition(at);
  Food* food = go->addComponent<Food>();
  food->id = ItemId(itemName);
  return *food;
}

// The lookup result is dereferenced unchecked, so the name must be one the inventory can find.
int DuckTest::ItemId(const std::string& name) {
  return pondaro::InventoryManager::ReturnItem(name, false)->id;
}

engine::GameObject& DuckTest::Field() { return *world().find("FarmData/Field"); }

// Looks at direct children only and leaves out inactive ones. The name must match in full, and
// each match adds a bool, that is 1 or 0.
int DuckTest::CountNamed(const std::string& name) {
  int n = 0;
  for (engine::Transform* t : Field().transform().children()) {
    n += t->gameObject().name() == name && t->gameObject().activeSelf();
  }
  return n;
}

// Returns -1 when there is no system for the effect, so a test can tell that apart from a system
// with 0 live particles.
int DuckTest::Particles(const std::string& effect) {
  engine::ParticleSystem* system = pondaro::ParticleManager::main->Effect(effect);
  return system ? system->particleCount() : -1;
}

void DuckTest::Save() { pondaro::EventManager::main->onSaveData.raise(); }

// The scene is loaded anew, so notes must be fetched again; the new HubNotes starts with empty
// lists. Ducks and other references taken before this call must not be used after it.
void DuckTest::RestartFarm() {
  Restart("Farm");
  tw.step(2);
  notes = world().findObjectsOfType<HubNotes>().front();
}

}  // namespace duck_test
