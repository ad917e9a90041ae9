/*
 * Builds a farm with placeable objects and gives tests short calls to place, pay, save and start
 * again. The constructor writes the scene, item and template files; Start() loads the scene and
 * brings up the managers, whose `main` pointers the calls for placing, coins and saving
 * dereference, so it must come first. New objects pass through the game's own spawning into the
 * yard, and SavedYard() parses what has reached the farm file. Kill() drops the world and starts a
 * new run on the same files, which shows what survived.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetLibrary.h"
#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/farm/DecoClass.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/StoreDataClass.h"
#include "game/persistence/StoreDataManager.h"
#include "game/persistence/UserManager.h"
#include "game/support/GameContent.h"

namespace placeables_test {

// A small farm on a one-unit grid: the managers, a wallet with coins, a farmer with its hint
// hand, the decoration canvas, the farm file with one holder "Yard" where new objects go, and
// templates of a bench (a solid box), a flower (no collider) and a fence post with its line.
class PlaceablesTest : public game_test::GameTest {
 protected:
  PlaceablesTest();

  // Loads the farm scene and lets it start.
  void Start();
  // A placed copy of a template in the yard.
  engine::GameObject* Place(const std::string& prefab, float x, float y);
  // The template must carry a T, because the result is dereferenced: Placed<DecoClass>("Bench", 1,
  // 2) fits kBench. The reference dies with its object, so don't keep it across Kill().
  template <class T>
  T& Placed(const std::string& prefab, float x, float y) {
    return *Place(prefab, x, y)->getComponent<T>();
  }
  int Coins();
  void SetCoins(int amount);
  // The objects in the yard, in order.
  std::vector<engine::GameObject*> Yard();
  // The records of the farm file's only document, as the file holds them now.
  std::vector<pondaro::StoreDataClass> SavedYard();
  // A kill: the world goes without quitting (nothing more is written), then a new run starts.
  void Kill();
  void Save();
  engine::GameObject& Farmer();
};

// Fields refer to objects by path, so renaming one means changing each path to it: "FarmData/Yard"
// stands in objDatas and StoreField here and in Yard() below. The tutorial is set as finished, and
// the farmer starts at (-20, -20), well away from objects placed near the origin.
inline constexpr const char* kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [
      {"type": "SortingLayers", "fields": {"layers": ["Ground", "Default", "Foreground"],
          "aliases": [{"name": "Midground", "sameAs": "Default"}]}},
      {"type": "EventManager"}, {"type": "TimeManager"}, {"type": "UserManager"},
      {"type": "TutorialManager", "fields": {"tutorialFinished": true}},
      {"type": "GameManager", "fields": {"newMinutes": 30}},
      {"type": "InventoryManager", "fields": {"inventoryList": "Items/List"}}]},
  {"name": "Ground", "components": [{"type": "Grid"}]},
  {"name": "FarmData", "components": [{"type": "FarmManager",
      "fields": {"objDatas": ["FarmData/Yard"], "StoreField": "FarmData/Yard", "grid": "Ground"}}],
   "children": [{"name": "Yard", "components": [{"type": "StoreObjControl",
       "fields": {"type": "Spawn"}}]}]},
  {"name": "Farmer", "tag": "Farmer", "transform": {"position": [-20, -20]},
   "components": [{"type": "PlayerControl", "fields": {"hintHand": "Farmer/HintHand"}}],
   "children": [{"name": "HintHand", "active": false,
                 "components": [{"type": "HintHandController"}]}]},
  {"name": "DecoCanvas", "components": [{"type": "DecorationCanvas", "fields": {
      "area": "DecoCanvas/Area", "group": "HUD/EditPanel", "sellBtn": "HUD/EditPanel/Sell",
      "sell": "HUD/EditPanel/Sell/Label"}}],
   "children": [{"name": "Area", "components": [{"type": "ShapeController", "fields": {
       "grid": 0, "shapes": ["DecoCanvas/Area/Outline"],
       "ogSpline": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]}}],
     "children": [{"name": "Outline", "components": [
       {"type": "SplineShape", "enabled": false, "fields": {"closed": true,
           "points": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]}},
       {"type": "LineRenderer"}]}]}]},
  {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
                                 {"type": "MenuManager"}],
   "children": [{"name": "EditPanel", "components": [{"type": "RectTransform"},
       {"type": "CanvasGroup"}],
     "children": [{"name": "Sell", "components": [{"type": "RectTransform"}, {"type": "Image"},
         {"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform"},
           {"type": "Text"}]}]}]}]}
]})";

// Taken about its offset, the box spans 0.1 to 0.9 across and 0.1 to 0.5 up, which stays inside
// one unit cell. The value of 30 is repeated in Items/Bench.json; change both together.
inline constexpr const char* kBench =
    R"({"kind": "Template", "root": {"name": "Bench", "tag": "Deco",
  "components": [{"type": "DecoClass", "fields": {"value": 30}}, {"type": "SortingGroup"},
                 {"type": "BoxShape", "fields": {"size": [0.8, 0.4], "offset": [0.5, 0.3]}}],
  "children": [{"name": "Seat", "components": [{"type": "SpriteRenderer"}]}]}})";

// There is no item file for the flower, so it also serves as a placed object that the inventory
// list doesn't contain.
inline constexpr const char* kFlower =
    R"({"kind": "Template", "root": {"name": "Flower", "tag": "Deco",
  "components": [{"type": "DecoClass", "fields": {"value": 8}}, {"type": "SortingGroup"}]}})";

// Two shapes share one centre: the box is solid, while the circle is a trigger. The circle's
// radius of 0.7 reaches past the box's half width of 0.4, so something can be within the trigger
// without touching the box.
inline constexpr const char* kFoodPlate = R"({"kind": "Template", "root": {"name": "FoodPlate",
  "tag": "Deco", "components": [{"type": "FoodPlateControl", "fields": {"value": 40,
      "pile": "Pile", "display": "Empty", "amount": 3}},
    {"type": "BoxShape", "fields": {"size": [0.8, 0.3], "offset": [0.5, 0.2]}},
    {"type": "CircleShape", "fields": {"radius": 0.7, "offset": [0.5, 0.2], "trigger": true}}],
  "children": [{"name": "Body", "components": [{"type": "SpriteRenderer"}]},
               {"name": "Pile", "components": [{"type": "ObjectPileUp"}]},
               {"name": "Empty", "components": [{"type": "SpriteRenderer"}]}]}})";

// The child "Line" is named by fenceShape and starts inactive, so a lone post has no line showing
// until something turns it on.
inline constexpr const char* kFence =
    R"({"kind": "Template", "root": {"name": "Fence", "tag": "Deco",
  "components": [{"type": "FenceControl", "fields": {"value": 20, "fenceShape": "Line"}},
                 {"type": "CircleShape", "fields": {"radius": 0.1}},
                 {"type": "SpriteSorter", "fields": {"sprites": ["Post"]}}],
  "children": [{"name": "Post", "components": [{"type": "SpriteRenderer"}]},
               {"name": "Line", "active": false, "transform": {"position": [0, 0.3]},
                "components": [{"type": "SplineShape", "fields": {"thickness": 0.1}},
                               {"type": "LineRenderer"}]}]}})";

inline PlaceablesTest::PlaceablesTest() {
  content.write("Scenes/Yard.json", kScene);
  // The list names each item file written below. Coins must stay in it, as Coins() and SetCoins()
  // look that item up by name through the inventory manager.
  content.write("Items/List.json", R"({"kind": "InventoryList", "fields": {"items": [
      "Items/Wood", "Items/Grass", "Items/Carrot", "Items/Coins", "Items/Bench", "Items/Fence",
      "Items/Tomato", "Items/Duck_3", "Items/Duck_0"]}})");
  content.write("Items/Duck_0.json", R"({"kind": "ItemObj", "fields": {"type": "animal"}})");
  content.write("Items/Duck_3.json", R"({"kind": "ItemObj", "fields": {"type": "animal"}})");
  content.write("Items/Bench.json", R"({"kind": "ItemObj", "fields": {"type": "furniture",
      "value": 30, "unlock": true}})");
  content.write("Items/Fence.json", R"({"kind": "ItemObj", "fields": {"type": "furniture",
      "unlock": true}})");
  content.write("Items/Tomato.json", R"({"kind": "ItemObj", "fields": {"type": "seed"}})");
  content.write("Items/Wood.json", R"({"kind": "ItemObj"})");
  content.write("Items/Grass.json", R"({"kind": "ItemObj", "fields": {"type": "seed"}})");
  content.write("Items/Carrot.json", R"({"kind": "ItemObj", "fields": {"type": "seed"}})");
  content.write("Items/Coins.json", R"({"kind": "ItemObj"})");
  content.write("Prefabs/Bench.json", kBench);
  content.write("Prefabs/Flower.json", kFlower);
  content.write("Prefabs/Fence.json", kFence);
  content.write("Prefabs/FoodPlate.json", kFoodPlate);
}

inline void PlaceablesTest::Start() {
  LoadScene("Yard");
  tw.step(2);
}

// Spawns under the field that FarmManager takes from StoreField, which is the yard, so the new
// object appears in Yard(). The step lets its components start before the test uses them. The
// world owns the object.
inline engine::GameObject* PlaceablesTest::Place(const std::string& prefab, float x, float y) {
  pondaro::GameManager& gm = *pondaro::GameManager::main;
  engine::GameObject* made =
      gm.SpawnObj(gm.GetSpawn(prefab), pondaro::FarmManager::main->spawnField(), {x, y, 0});
  tw.step();
  return made;
}

// The wallet must already hold a record for coins, because the result of GetItem() is
// dereferenced.
inline int PlaceablesTest::Coins() {
  auto* coins = pondaro::InventoryManager::ReturnItem("Coins", true);
  return pondaro::UserManager::main->GetItem(coins)->amount;
}

// UpdateItem() takes a change, not a total, so the present amount is subtracted first: with 50
// coins, SetCoins(20) passes -30.
inline void PlaceablesTest::SetCoins(int amount) {
  auto* coins = pondaro::InventoryManager::ReturnItem("Coins", true);
  pondaro::UserManager::main->UpdateItem(coins, amount - Coins());
}

// Takes direct children only, so a bench counts once and its seat not at all. Objects switched off
// themselves are left out.
inline std::vector<engine::GameObject*> PlaceablesTest::Yard() {
  std::vector<engine::GameObject*> out;
  for (engine::Transform* t : world().find("FarmData/Yard")->transform().children()) {
    if (t->gameObject().activeSelf()) out.push_back(&t->gameObject());
  }
  return out;
}

inline std::vector<pondaro::StoreDataClass> PlaceablesTest::SavedYard() {
  const std::string text = File("FarmData");
  // Keeps what stands before the first "//". Without that mark find() gives npos and substr()
  // keeps the whole text.
  const std::string document = text.substr(0, text.find("//"));
  const auto parsed = pondaro::StoreDataManager::ParseDocument(document, nullptr);
  // Text that doesn't parse gives an empty list too, so an empty result alone doesn't prove that
  // an empty yard was saved.
  return parsed ? parsed->datas : std::vector<pondaro::StoreDataClass>{};
}

// The static state is reset before the scene loads, so that popups and drops of the dead world
// aren't left in the lists. Pointers and references taken before the call are invalid afterwards.
inline void PlaceablesTest::Kill() {
  tw.restart();
  content.reopen();
  ResetStatics();
  Start();
}

// Call this before Kill() when a change has to be in the file for the next run.
inline void PlaceablesTest::Save() { pondaro::EventManager::main->SaveData(); }

inline engine::GameObject& PlaceablesTest::Farmer() { return *world().find("Farmer"); }

}  // namespace placeables_test
