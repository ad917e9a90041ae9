/*
 * Builds a complete small farm from JSON strings and gives tests short calls to load it, place the
 * farmer and read prices, coins and plots. The constructor writes the content and installs the
 * recording audio output; Start then loads the scene that refers to that content by path. The
 * other helpers look objects up in the running world or through the game's static managers, so
 * they need Start first. The destructor clears the static state that would otherwise reach the
 * next test.
 */
#include "AreaWorld.h"

#include "engine/audio/AudioOutput.h"
#include "engine/content/AssetLibrary.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/CropControl.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/TransitionManager.h"

namespace farm_test {

namespace {

// Components refer to each other by object path from the scene root, such as "Areas/East/Outline",
// so renaming or moving an object means changing each path through it. East's 4 by 4 box and its
// outline from -2 to 2 cover the same square. Its Held object lists two "Crop" entries, which have
// a template below, and "NoSuchTemplate", which has none, so two plots can come out of it. The
// yard's spawn point at y 7 lies 2.5 below the gate's box, which starts at y 9.5, so a farmer
// arriving there does not touch the gate again.
constexpr const char* kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "TimeManager"},
      {"type": "UserManager"}, {"type": "TutorialManager", "fields": {"tutorialFinished": true}},
      {"type": "GameManager", "fields": {"newMinutes": 30}},
      {"type": "InventoryManager", "fields": {"inventoryList": "Items/List"}},
      {"type": "AudioPlayer"}, {"type": "ParticleManager"}]},
  {"name": "Ground", "components": [{"type": "Grid"}]},
  {"name": "FarmData", "components": [{"type": "FarmManager", "fields": {
      "objDatas": ["FarmData/CropField", "Areas"], "StoreField": "FarmData/CropField",
      "grid": "Ground"}}],
   "children": [{"name": "CropField", "components": [{"type": "StoreObjControl",
      "fields": {"type": "Spawn"}}]}]},
  {"name": "Areas", "components": [{"type": "StoreObjControl", "fields": {"type": "Load"}}],
   "children": [
    {"name": "East", "transform": {"position": [10, 0]}, "components": [
        {"type": "UnlockAreaControl", "fields": {"display": "HUD/EastSign",
            "shapeArea": "Areas/East", "objArea": "Areas/East/Held", "areaColor": "#FFFFFF",
            "coins": {"price": 100, "currency": "Items/Coins"}, "level": 0}},
        {"type": "ShapeController", "fields": {"shapes": ["Areas/East/Outline"]}},
        {"type": "BoxShape", "fields": {"size": [4, 4], "trigger": true}}],
     "children": [{"name": "Outline", "components": [
        {"type": "SplineShape", "fields": {"points": [[-2, -2], [2, -2], [2, 2], [-2, 2]],
            "closed": true, "trigger": true}},
        {"type": "LineRenderer", "fields": {"points": [[-2, -2], [2, -2], [2, 2], [-2, 2]],
            "loop": true}}]},
      {"name": "Held", "children": [
        {"name": "Crop", "transform": {"position": [9, 0]}},
        {"name": "Crop", "transform": {"position": [11, 1]}},
        {"name": "NoSuchTemplate", "transform": {"position": [10, 1]}}]}]},
    {"name": "North", "transform": {"position": [0, -10]}, "components": [
        {"type": "UnlockAreaControl", "fields": {"display": "HUD/NorthSign",
            "objArea": "Areas/North/Held", "coins": {"price": 5, "currency": "Items/Coins"},
            "level": 3}},
        {"type": "BoxShape", "fields": {"size": [4, 4], "trigger": true}}],
     "children": [{"name": "Held", "children": [{"name": "Crop"}]}]}]},
  {"name": "Yard", "children": [
    {"name": "GateMeadow", "transform": {"position": [0, 10]}, "components": [
        {"type": "GateControl", "fields": {"spawnPoint": "Yard/YardSpawn", "parentObj": "Yard",
            "bgName": "Meadow"}},
        {"type": "BoxShape", "fields": {"size": [2, 1], "trigger": true}}]},
    {"name": "YardSpawn", "transform": {"position": [0, 7]}}]},
  {"name": "Farmer", "tag": "Farmer", "components": [
      {"type": "PlayerControl", "fields": {"rigi": "Farmer", "coll": "Farmer"}},
      {"type": "Body", "fields": {"freezeRotation": true}},
      {"type": "CircleShape", "fields": {"radius": 0.25}}]},
  {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "EastSign", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
        {"type": "GenericUIDisplay", "fields": {"group": "HUD/EastSign",
            "text": ["HUD/EastSign/CostNow"]}}],
     "children": [{"name": "CostNow", "components": [{"type": "RectTransform"},
        {"type": "Text"}]}]},
    {"name": "NorthSign", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
        {"type": "GenericUIDisplay", "fields": {"group": "HUD/NorthSign",
            "text": ["HUD/NorthSign/CostNow"]}}],
     "children": [{"name": "CostNow", "components": [{"type": "RectTransform"},
        {"type": "Text"}]}]},
    {"name": "Wipe", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
        "anchorMax": [1, 1]}},
        {"type": "CutoffImage", "fields": {"material": "Materials/Wipe"}},
        {"type": "TransitionManager", "fields": {"speed": 0.05, "delayTime": 0.1}}]}]}]})";

// Paths inside a template start below its root, so the gate names "MeadowSpawn" where the scene
// writes "Yard/YardSpawn", and "." is the root itself. The gate shares the name of the yard's
// gate, while its bgName leads back to "Yard". At x 50 both the gate and the spawn point are far
// from everything in the yard.
constexpr const char* kMeadow = R"({"kind": "Template", "root": {"name": "Meadow",
    "transform": {"position": [0, 0]}, "children": [
    {"name": "GateMeadow", "transform": {"position": [50, 0]}, "components": [
        {"type": "GateControl", "fields": {"spawnPoint": "MeadowSpawn", "parentObj": ".",
            "bgName": "Yard"}},
        {"type": "BoxShape", "fields": {"size": [2, 1], "trigger": true}}]},
    {"name": "MeadowSpawn", "transform": {"position": [50, 3]}}]}})";

// The scene's yard again as a template, for the way back from the meadow. Keep the gate and spawn
// positions equal to those in kScene, or the yard will differ between the first visit and a
// return.
constexpr const char* kYard = R"({"kind": "Template", "root": {"name": "Yard", "children": [
    {"name": "GateMeadow", "transform": {"position": [0, 10]}, "components": [
        {"type": "GateControl", "fields": {"spawnPoint": "YardSpawn", "parentObj": ".",
            "bgName": "Meadow"}},
        {"type": "BoxShape", "fields": {"size": [2, 1], "trigger": true}}]},
    {"name": "YardSpawn", "transform": {"position": [0, 7]}}]}})";

// One short voice serves for all sounds, since tests count plays and do not listen to the result.
constexpr const char* kSound = R"({"duration": 0.05, "voices": [{"wave": "Sine"}]})";

}  // namespace

// The audio output is set before any scene exists, so sounds played while the farm loads are
// recorded as well.
AreaTest::AreaTest() : audio(std::make_shared<engine::RecordingAudioOutput>()) {
  engine::AudioOutput::setCurrent(audio);
  content.write("Scenes/Farm.json", kScene);
  // Coins must be in this list: the areas' prices refer to the item, and Coins and SetCoins look
  // it up by name.
  content.write("Items/List.json", R"({"kind": "InventoryList", "fields": {"items": [
      "Items/Wood", "Items/Coins"]}})");
  content.write("Items/Wood.json", R"({"kind": "ItemObj"})");
  content.write("Items/Coins.json", R"({"kind": "ItemObj"})");
  content.write("Crops/Crop0_None.json", R"({"kind": "CropClass", "fields": {"id": 0}})");
  content.write("Materials/Wipe.json", R"({"kind": "Material", "fields": {"shader": "Wipe",
      "floats": [{"name": "_Cutoff", "value": 2}, {"name": "_Smoothing", "value": 0.2}]}})");
  content.write("Prefabs/Crop.json", R"({"kind": "Template", "root": {"name": "Crop",
      "tag": "Crop", "components": [{"type": "CropControl"}]}})");
  content.write("Prefabs/Meadow.json", kMeadow);
  content.write("Prefabs/Yard.json", kYard);
  // Tests that expect another sound need its name added here.
  for (const char* sound : {"Coins", "RockBreak"}) {
    content.write(std::string("SFX/") + sound + ".json", kSound);
  }
}

// These are statics, so they outlive the world of one test. Without the reset, the next farm would
// start with the last gate's name, a pointer to a transition of an earlier world and an area time
// that is not 0.
AreaTest::~AreaTest() {
  engine::AudioOutput::setCurrent(nullptr);
  pondaro::GameManager::gateName.clear();
  pondaro::TransitionManager::current = nullptr;
  pondaro::UnlockAreaControl::time = 0;
}

// The two steps let the loaded components run before a test looks at them.
void AreaTest::Start() {
  LoadScene("Farm");
  tw.step(2);
}

// Steps as often as Start does, so a test sees the restarted farm at the same point as a new one.
void AreaTest::RestartFarm() {
  Restart("Farm");
  tw.step(2);
}

// The name is that of a child of "Areas", "East" or "North". The lookup is dereferenced unchecked,
// so the area must exist and still have its component.
pondaro::UnlockAreaControl& AreaTest::Area(const std::string& name) {
  return *world().find("Areas/" + name)->getComponent<pondaro::UnlockAreaControl>();
}

// Reads the first text of the area's sign, which the scene wires to its CostNow object, so this is
// the price as shown and not the price field.
std::string AreaTest::Cost(const std::string& area) {
  return Area(area).display->text.at(0)->text();
}

int AreaTest::Coins() {
  return pondaro::UserManager::main->GetItemByName("Coins", false)->Amount();
}

// The name is first resolved to the listed item, and that item to the user's own entry, the one
// Coins reads back.
void AreaTest::SetCoins(int amount) {
  pondaro::UserManager::main->GetItem(pondaro::InventoryManager::ReturnItem("Coins", false))
      ->ForceAmount(amount);
}

// The farmer is placed and not walked, so gates and areas between the old and the new point are
// not touched.
void AreaTest::Walk(engine::Vec2 to) {
  Farmer().PlaceAt(to);
  tw.step(2);
}

pondaro::PlayerControl& AreaTest::Farmer() { return *pondaro::GameManager::farmer.get(); }

// Counts the plots of the whole world, so a test for one area has to compare the numbers before
// and after.
int AreaTest::Plots() {
  return static_cast<int>(world().findObjectsOfType<pondaro::CropControl>().size());
}

}  // namespace farm_test
