/*
 * Gives screen tests a small content folder and a scene holding the managers. The constructor only
 * writes definitions and icons; Start loads the scene and steps one frame, so helpers that go
 * through UserManager::main work only after it. Item and Tool load through the asset library, so a
 * test can compare their addresses with the pointers that the selectors hold.
 */
#include "ScreensWorld.h"

#include "engine/content/AssetLibrary.h"
#include "engine/scene/World.h"
#include "game/persistence/InventoryManager.h"
#include "game/screens/PopupClass.h"

namespace screens_test {

namespace {

// The 30 in newMinutes is the repair interval that the tool tests expect. The inventory list is
// named by its content path without the extension, so it matches Items/List.json.
constexpr const char* kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "TimeManager"},
      {"type": "UserManager"}, {"type": "TutorialManager"},
      {"type": "GameManager", "fields": {"newMinutes": 30}},
      {"type": "InventoryManager", "fields": {"inventoryList": "Items/List"}},
      {"type": "MenuManager"}]}]})";

}  // namespace

ScreensTest::ScreensTest() {
  content.write("Scenes/Screens.json", kScene);
  // Coins and the can sit among the seeds, so a seed list of three entries shows that the selector
  // filters by type.
  content.write("Items/List.json", R"({"kind": "InventoryList", "fields": {"items": [
      "Items/A", "Items/Coins", "Items/B", "Items/C", "Items/CanItem"]}})");
  for (const char* seed : {"A", "B", "C"}) {
    content.write(std::string("Items/") + seed + ".json",
                  std::string(R"({"kind": "ItemObj", "fields": {"type": "seed", "icon": "Icons/)") +
                      seed + "\"}}");
  }
  content.write("Items/Coins.json", R"({"kind": "ItemObj"})");
  content.write("Items/CanItem.json", R"({"kind": "ItemObj", "fields": {"type": "tool",
      "icon": "Icons/Can"}})");
  content.write("Tools/Hand.json", R"({"kind": "ToolClass", "fields": {"toolType": "hand",
      "strength": 1, "topStrength": 1, "toolSprite": "Icons/Hand"}})");
  // The can is the one tool with a toolItem, so its strength can be kept as the amount of CanItem.
  content.write("Tools/Can.json", R"({"kind": "ToolClass", "fields": {"toolItem": "Items/CanItem",
      "toolType": "water", "decay": true, "strength": 100, "topStrength": 100,
      "maxStrength": 100}})");
  content.write("Tools/Hoe.json", R"({"kind": "ToolClass", "fields": {"toolType": "plow",
      "decay": true, "strength": 30, "topStrength": 40}})");
  for (const char* icon : {"A", "B", "C", "Can", "Hand"}) {
    content.write(std::string("Icons/") + icon + ".svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)");
  }
  // Only B has a crop, so a test that turns a seed into a crop must make B current.
  content.write("Crops/Crop0_B.json",
                R"({"kind": "CropClass", "fields": {"seedItem": "Items/B"}})");
}

void ScreensTest::Start() {
  // A test may call Start early to create popups. The second call from Build must then do nothing,
  // as another scene load would drop them.
  if (started_) return;
  started_ = true;
  LoadScene("Screens");
  tw.step();
}

pondaro::ItemObj& ScreensTest::Item(const std::string& name) {
  return *engine::AssetLibrary::current().load<pondaro::ItemObj>("Items/" + name);
}

pondaro::ToolClass& ScreensTest::Tool(const std::string& name) {
  return *engine::AssetLibrary::current().load<pondaro::ToolClass>("Tools/" + name);
}

int ScreensTest::Owned(const std::string& item) {
  // The result of GetItem is dereferenced unchecked, so the item has to be one that the inventory
  // knows.
  return pondaro::UserManager::main->GetItem(&Item(item))->amount;
}

void ScreensTest::Own(const std::string& item, int amount) {
  pondaro::UserManager::main->GetItem(&Item(item))->ForceAmount(amount);
}

engine::GameObject* ScreensTest::Popup(const std::string& name) {
  engine::GameObject* go = world().createObject(name);
  go->addComponent<pondaro::PopupClass>();
  return go;
}

engine::Image* ScreensTest::NewImage(const std::string& name) {
  return world().createObject(name)->addComponent<engine::Image>();
}

engine::Text* ScreensTest::NewLabel(const std::string& name) {
  return world().createObject(name)->addComponent<engine::Text>();
}

}  // namespace screens_test
