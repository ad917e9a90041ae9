/*
 * Builds a small farm for tests and gives them short calls to drive it. The constructor makes a
 * recording audio output current and writes the scene, items, crops, tools, templates and sounds
 * as content; Start then loads the scene, so a test can still add or replace content in between.
 * Helpers that go through a manager's static main pointer or GameManager::farmer need Start to
 * have run first. The selected tool and the current audio output are static state shared between
 * tests, so the destructor clears both.
 */
#include "FarmWorld.h"

#include "engine/audio/AudioOutput.h"
#include "engine/content/AssetLibrary.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/SeedSelector.h"
#include "game/screens/ToolSelector.h"
#include "game/tutorial/TutorialManager.h"

namespace farm_test {

namespace {

// Component fields name other objects by their path in the scene, so "Farmer/Pile" is the Pile
// child of Farmer, and renaming an object means changing the paths that lead to it. Both paths in
// objDatas lead to objects with a StoreObjControl. The pile sits 1.2 above the farmer and its
// circle is offset by -1.2, which centres the trigger on the farmer's own position.
constexpr const char* kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "TimeManager"},
      {"type": "UserManager"}, {"type": "TutorialManager"},
      {"type": "GameManager", "fields": {"newMinutes": 30}},
      {"type": "InventoryManager", "fields": {"inventoryList": "Items/List"}},
      {"type": "AudioPlayer"}, {"type": "ParticleManager"}, {"type": "SeedSelector"}]},
  {"name": "Ground", "components": [{"type": "Grid"}]},
  {"name": "FarmData", "components": [{"type": "FarmManager", "fields": {
      "objDatas": ["FarmData/CropField", "Farmer/Pile"], "StoreField": "FarmData/CropField",
      "grid": "Ground"}}],
   "children": [{"name": "CropField", "components": [{"type": "StoreObjControl",
      "fields": {"type": "Spawn"}}]}]},
  {"name": "Farmer", "tag": "Farmer", "transform": {"position": [20, 20]}, "components": [
      {"type": "PlayerControl", "fields": {"pile": "Farmer/Pile", "rigi": "Farmer",
          "coll": "Farmer"}},
      {"type": "Body", "fields": {"freezeRotation": true}},
      {"type": "CircleShape", "fields": {"radius": 0.25}}],
   "children": [{"name": "Pile", "active": false, "transform": {"position": [0, 1.2]},
      "components": [{"type": "ObjectPileUp", "fields": {"coll": "Farmer/Pile"}},
          {"type": "StoreObjControl", "fields": {"type": "Spawn"}},
          {"type": "CircleShape", "fields": {"radius": 0.4, "offset": [0, -1.2],
              "trigger": true}}]}]}]})";

constexpr const char* kSound = R"({"duration": 0.05, "voices": [{"wave": "Sine"}]})";
constexpr const char* kIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)";

// Pastes name and extra into the JSON as they are, without escaping. The extra text lands in the
// components array straight after the SortingGroup entry, so it must be empty or begin with a
// comma, as the PoopControl text does.
std::string drop(const std::string& name, const std::string& extra) {
  return R"({"kind": "Template", "root": {"name": ")" + name + R"(", "tag": "Drop",
      "components": [{"type": "DropItemControl", "fields": {"speed": 1, "directionLerp": 0.5,
          "coll": ".", "rigi": ".", "sort": ".", "rend": "Sprite"}},
        {"type": "Body", "fields": {"freezeRotation": true}},
        {"type": "CircleShape", "fields": {"radius": 0.15}}, {"type": "SortingGroup"})" +
         extra +
         R"(], "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}]}]}})";
}

}  // namespace

FarmTest::FarmTest(bool tutorialFinished)
    : audio(std::make_shared<engine::RecordingAudioOutput>()), tutorialFinished_(tutorialFinished) {
  engine::AudioOutput::setCurrent(audio);
  content.write("Scenes/Farm.json", kScene);
  // The list can name items whose files are written further down, because nothing is loaded until
  // Start.
  content.write("Items/List.json", R"({"kind": "InventoryList", "fields": {"items": [
      "Items/Wood", "Items/Grass", "Items/Carrot", "Items/Coins", "Items/Poop"]}})");
  content.write("Items/Wood.json", R"({"kind": "ItemObj"})");
  content.write("Items/Coins.json", R"({"kind": "ItemObj"})");
  content.write("Items/Grass.json", R"({"kind": "ItemObj", "fields": {"type": "crop",
      "dropSprite": "Icons/Grass"}})");
  content.write("Items/Carrot.json", R"({"kind": "ItemObj", "fields": {"type": "seed",
      "value": 5, "dropSprite": "Icons/Carrot"}})");
  content.write("Items/Poop.json", R"({"kind": "ItemObj", "fields": {"value": 1,
      "dropMove": true, "dropSprite": "Icons/Poop"}})");
  // Covers the icon paths used by the items and crops here; a new dropSprite or cropSprites name
  // needs an entry in this list too.
  for (const char* icon : {"Grass", "Carrot", "Poop", "C1", "C2", "C3", "G1", "W1"}) {
    content.write(std::string("Icons/") + icon + ".svg", kIcon);
  }
  // Crops 0, 2 and 3 carry only an id, which keeps the ids running from 0 to 5 without a gap.
  // Wheat has a sprite but names no seed item, unlike carrot and grass.
  content.write("Crops/Crop0_None.json", R"({"kind": "CropClass", "fields": {"id": 0}})");
  content.write("Crops/Crop1_Carrot.json", R"({"kind": "CropClass", "fields": {"id": 1,
      "seedItem": "Items/Carrot", "cropSprites": ["Icons/C1", "Icons/C2", "Icons/C3"]}})");
  content.write("Crops/Crop2_X.json", R"({"kind": "CropClass", "fields": {"id": 2}})");
  content.write("Crops/Crop3_Y.json", R"({"kind": "CropClass", "fields": {"id": 3}})");
  content.write("Crops/Crop4_Grass.json", R"({"kind": "CropClass", "fields": {"id": 4,
      "seedItem": "Items/Grass", "cropSprites": ["Icons/G1"]}})");
  content.write("Crops/Crop5_Wheat.json", R"({"kind": "CropClass", "fields": {"id": 5,
      "cropSprites": ["Icons/W1"]}})");
  // The kind is both the file name and the toolType, so Tool("cut") loads a tool whose toolType is
  // "cut".
  const char* kinds[] = {"hand", "cut", "plow", "plant", "water", "pickup", "poop"};
  for (const char* kind : kinds) {
    content.write(std::string("Tools/") + kind + ".json",
                  std::string(R"({"kind": "ToolClass", "fields": {"toolType": ")") + kind +
                      R"(", "decay": true, "strength": 10, "topStrength": 10}})");
  }
  content.write("Prefabs/Crop.json", R"({"kind": "Template", "root": {"name": "Crop",
      "tag": "Crop", "components": [{"type": "CropControl", "fields": {"cropSprite": "Plant",
          "crop": "Plant"}}, {"type": "BoxShape", "fields": {"offset": [0.5, 0.5],
          "size": [0.8, 0.8], "trigger": true}}],
      "children": [{"name": "Plant", "components": [{"type": "SpriteRenderer"}]}]}})");
  content.write("Prefabs/DropItem.json", drop("DropItem", ""));
  content.write("Prefabs/Poop.json",
                drop("Poop", R"(, {"type": "PoopControl", "fields": {"value": 2,
                    "checkTool": "Tools/poop"}})"));
  for (const char* sound :
       {"Grass", "Swosh", "WaterCan", "Hurt", "Bounce", "Ploop", "Fart", "BounceB"}) {
    content.write(std::string("SFX/") + sound + ".json", kSound);
  }
}

FarmTest::~FarmTest() {
  pondaro::ToolSelector::currentTool = nullptr;
  engine::AudioOutput::setCurrent(nullptr);
}

// Loads the farm once; a further call returns at once and leaves the world as it is.
// TutorialManager::main comes from the scene, so the flag can be set only after LoadScene, and it
// is set before the two frames below so that they already run with it.
void FarmTest::Start() {
  if (started_) return;
  started_ = true;
  LoadScene("Farm");
  // A manager without lessons counts the tutorial as finished; this farm says how far it is.
  pondaro::TutorialManager::main->tutorialFinished = tutorialFinished_;
  tw.step(2);
}

// The loaded asset is dereferenced without a check, so the name must be one of the kinds written
// by the constructor or one that the test wrote itself.
pondaro::ToolClass& FarmTest::Tool(const std::string& name) {
  return *engine::AssetLibrary::current().load<pondaro::ToolClass>("Tools/" + name);
}

pondaro::ItemObj& FarmTest::Item(const std::string& name) {
  return *engine::AssetLibrary::current().load<pondaro::ItemObj>("Items/" + name);
}

void FarmTest::Hold(pondaro::ToolClass& tool) {
  pondaro::ToolSelector::currentTool = &tool;
  Farmer().SetTool(&tool);
}

// The amount is forced before the seed selector is told, so what it reads from the user's data is
// already the new count.
void FarmTest::OwnSeeds(int carrots) {
  pondaro::ItemObj& carrot = Item("Carrot");
  pondaro::UserManager::main->GetItem(&carrot)->ForceAmount(carrots);
  pondaro::SeedSelector::main->SeedUpdate(&carrot, 0);
}

// State, crop and growth are set between the spawn and the next frame, so the frame stepped here
// already runs with them. That step moves the whole world on by one frame, which matters to a test
// that counts time across several plots.
pondaro::CropControl* FarmTest::Plot(engine::Vec2 at, pondaro::CropControl::states state,
                                     int cropId, int growth) {
  pondaro::GameManager* game = pondaro::GameManager::main.get();
  engine::GameObject* made = game->SpawnObj(
      game->GetSpawn("Crop"), pondaro::FarmManager::main->spawnField(), {at.x, at.y, 0});
  auto* plot = made->getComponent<pondaro::CropControl>();
  plot->state = state;
  plot->cropId = cropId;
  plot->growth = growth;
  tw.step();
  return plot;
}

// Unlike Plot, this steps no frame: the caller gets the drop as it is right after SpawnDrop.
pondaro::DropItemControl* FarmTest::Spawn(const std::string& templateName, const std::string& item,
                                          engine::Vec2 at) {
  return pondaro::DropItemControl::SpawnDrop(
      &Item(item), templateName, pondaro::FarmManager::main->spawnField(), {at.x, at.y, 0});
}

std::vector<pondaro::DropItemControl*> FarmTest::Drops() {
  return world().findObjectsOfType<pondaro::DropItemControl>();
}

pondaro::ObjectPileUp& FarmTest::Pile() { return *Farmer().pile.get(); }

pondaro::PlayerControl& FarmTest::Farmer() { return *pondaro::GameManager::farmer.get(); }

}  // namespace farm_test
