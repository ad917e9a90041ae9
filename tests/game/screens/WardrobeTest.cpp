// The wardrobe: looks bought once for coins, put on the farmer, saved and worn again after a
// restart, whatever store was open before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/storage/FileStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/farm/MultiVisualConfig.h"
#include "game/persistence/UserManager.h"
#include "game/screens/ItemDressUIDisplay.h"
#include "game/screens/StoreControl.h"
#include "game/screens/VisualStore.h"
#include "game/support/GameContent.h"

namespace {

using pondaro::GameManager;
using pondaro::ItemDressUIDisplay;
using pondaro::StoreControl;
using pondaro::VisualStore;

// A farmer, a second holder whose worn looks are saved (a mirror), and the wardrobe with its tile.
constexpr const char* kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "TimeManager"},
      {"type": "UserManager"}, {"type": "TutorialManager"},
      {"type": "GameManager", "fields": {"newMinutes": 30}},
      {"type": "InventoryManager", "fields": {"inventoryList": "Items/List"}},
      {"type": "DataBaseManager"}, {"type": "MenuManager"}]},
  {"name": "Sound", "components": [{"type": "AudioPlayer"}]},
  {"name": "Farmer", "components": [{"type": "MultiVisualConfig", "fields": {
      "ConfigObjs": ["Farmer/Cloth", "Farmer/Hat"],
      "ConfigTracks": ["VisualConfigs/Cloth_Plain", "VisualConfigs/Hat_Cap"]}}],
   "children": [{"name": "Cloth", "components": [{"type": "SpriteRenderer"}]},
                {"name": "Hat", "components": [{"type": "SpriteRenderer"}]}]},
  {"name": "Mirror", "components": [{"type": "MultiVisualConfig", "fields": {
      "ConfigObjs": ["Mirror/Cloth", "Mirror/Hat"],
      "ConfigTracks": ["VisualConfigs/Cloth_Plain", "VisualConfigs/Hat_Cap"]}}],
   "children": [{"name": "Cloth", "components": [{"type": "SpriteRenderer"}]},
                {"name": "Hat", "components": [{"type": "SpriteRenderer"}]}]},
  {"name": "DressUp", "components": [{"type": "VisualStore", "fields": {"allUnlock": true,
      "displayContainer": "DressUp", "rect": "DressUp/List", "itemPrefab": "DressUp/Tile",
      "sellitem": {"amount": 1, "currency": "Items/Coins"},
      "farmerVisual": ["Farmer", "Mirror"], "coins": "DressUp/Coins"}}],
   "children": [
     {"name": "List"},
     {"name": "Coins", "components": [{"type": "Text"}]},
     {"name": "Tile", "active": false, "components": [{"type": "ItemDressUIDisplay", "fields": {
         "itemLock": "DressUp/Tile/Lock", "itemName": "DressUp/Tile/Name",
         "itemPrice": "DressUp/Tile/PriceGroup/Price", "itemIcon": "DressUp/Tile/Icon"}}],
      "children": [{"name": "Lock", "active": false},
                   {"name": "Name", "components": [{"type": "Text"}]},
                   {"name": "Icon", "components": [{"type": "Image"}]},
                   {"name": "PriceGroup", "children": [
                     {"name": "Price", "components": [{"type": "Text"}]}]}]}]}]})";

// Builds the JSON of a look with one config. objId picks the part by its place in the scene's
// ConfigObjs, 0 for Cloth and 1 for Hat. With an empty item the item field is left out altogether,
// as for Duck_Hat, which then is a hat without an item behind it.
std::string Look(const std::string& id, const std::string& type, const std::string& item, int objId,
                 const std::string& color = "#FFFFFF") {
  return R"({"kind": "VisualConfigList", "fields": {"id": ")" + id + R"(", "type": ")" + type +
         R"(", )" + (item.empty() ? "" : R"("item": "Items/)" + item + R"(", )") +
         R"("configs": [{"objId": )" + std::to_string(objId) +
         R"(, "enable": true, "sprite": "Sprites/)" + id + R"(", "sColor": ")" + color + R"("}]}})";
}

// The fixture writes the items, looks, sprites and sounds before a scene is loaded; a test then
// calls Start() itself. Purchases go through Tap(), and their effects are read from the live
// world, the user data and the recorded sounds. The helpers look objects up again on each call,
// because Rerun() restarts the world they came from.
class WardrobeTest : public game_test::GameTest {
 protected:
  WardrobeTest() : audio(std::make_shared<engine::RecordingAudioOutput>()) {
    engine::AudioOutput::setCurrent(audio);
    content.write("Scenes/Wardrobe.json", kScene);
    content.write("Items/List.json", R"({"kind": "InventoryList", "fields": {"items": [
        "Items/Coins", "Items/Cap", "Items/StrawHat", "Items/Plain", "Items/Overalls",
        "Items/Red"]}})");
    content.write("Items/Coins.json", R"({"kind": "ItemObj", "fields": {"icon": "Sprites/Coin"}})");
    // The number is the price in coins: 25 for the straw hat, 35 for the overalls, 10 for the red
    // colour. A value of 0 makes a look free.
    for (const auto& [item, value] : std::vector<std::pair<std::string, int>>{
             {"Cap", 0}, {"StrawHat", 25}, {"Plain", 0}, {"Overalls", 35}, {"Red", 10}}) {
      content.write("Items/" + item + ".json",
                    R"({"kind": "ItemObj", "fields": {"type": "cosmetics", "value": )" +
                        std::to_string(value) + R"(, "icon": "Sprites/Icon_)" + item + "\"}}");
    }
    content.write("VisualConfigs/Hat_Cap.json", Look("Hat_Cap", "Hat", "Cap", 1));
    content.write("VisualConfigs/Hat_Straw.json", Look("Hat_Straw", "Hat", "StrawHat", 1));
    content.write("VisualConfigs/Cloth_Plain.json", Look("Cloth_Plain", "Cloth", "Plain", 0));
    content.write("VisualConfigs/Cloth_Overalls.json",
                  Look("Cloth_Overalls", "Cloth", "Overalls", 0));
    content.write("VisualConfigs/Cloth_Color_Red.json",
                  Look("Cloth_Color_Red", "Color", "Red", 0, "#FF0000"));
    // An animal's part: no item sells it.
    content.write("VisualConfigs/Duck_Hat.json", Look("Duck_Hat", "Hat", "", 1));
    for (const char* sprite :
         {"Coin", "Icon_Cap", "Icon_StrawHat", "Icon_Plain", "Icon_Overalls", "Icon_Red", "Hat_Cap",
          "Hat_Straw", "Cloth_Plain", "Cloth_Overalls", "Cloth_Color_Red", "Duck_Hat"}) {
      content.write(std::string("Sprites/") + sprite + ".svg",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    }
    for (const char* sound : {"Tap_Good", "Tap_Wrong", "Coins"}) {
      content.write(std::string("SFX/") + sound + ".json",
                    R"({"duration": 0.05, "voices": [{"wave": "Sine"}]})");
    }
  }
  ~WardrobeTest() override { engine::AudioOutput::setCurrent(nullptr); }

  void Start() {
    LoadScene("Wardrobe");
    tw.step(2);
  }
  // A new run on the same data: after a quit, or killed without one.
  void Rerun(bool quit) {
    // Without the quit message, what the next run finds is what the game stored at the moment of
    // the purchase.
    if (quit) world().sendQuit();
    tw.restart();
    content.reopen();
    // Statics would otherwise carry the old run's state over and hide a value that was not saved.
    ResetStatics();
    Start();
  }
  VisualStore& Wardrobe() { return *world().findObjectOfType<VisualStore>(); }
  pondaro::ItemObj* Item(const std::string& name) {
    return engine::AssetLibrary::current().load<pondaro::ItemObj>("Items/" + name).get();
  }
  // Refers to the live entry, so ForceAmount() on the result sets the balance the next tap is paid
  // from, and an amount read after a tap shows what it changed.
  pondaro::UserManager::Item& Owned(const std::string& item) {
    return *pondaro::UserManager::main->GetItem(Item(item));
  }
  int Coins() { return Owned("Coins").amount; }
  // The wardrobe's tile of a look, after showing its tab.
  ItemDressUIDisplay* Tile(const std::string& tab, const std::string& id) {
    // The step after SetType() lets the new tab's tiles come into place before they are searched.
    Wardrobe().SetType(tab);
    tw.step();
    for (engine::Transform* t : Wardrobe().rect->transform().children()) {
      auto* tile = t->gameObject().getComponent<ItemDressUIDisplay>();
      if (tile != nullptr && t->gameObject().activeSelf() && tile->visualConfigList->Id() == id)
        return tile;
    }
    ADD_FAILURE() << "no tile of " << id;
    return nullptr;
  }
  void Tap(const std::string& tab, const std::string& id) {
    if (ItemDressUIDisplay* tile = Tile(tab, id)) tile->SellItem();
  }
  // Gives the sprite path of one part, for example Sprites/Hat_Cap for Farmer and Hat, or a marker
  // text when there is no such object.
  std::string Worn(const std::string& holder, const std::string& part) {
    engine::GameObject* go = world().find(holder + "/" + part);
    return go ? go->getComponent<engine::SpriteRenderer>()->sprite().path() : "<none>";
  }
  std::vector<std::string> Saved() {
    return pondaro::UserManager::main->UserData().CurrentCosmetics();
  }

  std::shared_ptr<engine::RecordingAudioOutput> audio;
};

// The ids are compared as ordered lists. Cloth_Overalls is expected before Cloth_Plain although
// the fixture writes them the other way round, so the order does not follow the writing. Duck_Hat
// has the type Hat but no item and must not appear under that tab.
TEST_F(WardrobeTest, TabsListTheLooksOfTheirKindAsPricedTiles) {
  Start();
  struct Case {
    const char* tab;
    std::vector<std::string> ids;
  };
  const Case cases[] = {{"Hat", {"Hat_Cap", "Hat_Straw"}},
                        {"Cloth", {"Cloth_Overalls", "Cloth_Plain"}},
                        {"Shoes", {"Cloth_Overalls", "Cloth_Plain"}},
                        {"Color", {"Cloth_Color_Red"}},
                        {"Glove", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    Wardrobe().SetType(c.tab);
    tw.step();
    std::vector<std::string> shown;
    for (engine::Transform* t : Wardrobe().rect->transform().children()) {
      shown.push_back(t->gameObject().getComponent<ItemDressUIDisplay>()->visualConfigList->Id());
    }
    EXPECT_EQ(shown, c.ids);
  }
  ItemDressUIDisplay* straw = Tile("Hat", "Hat_Straw");
  ASSERT_NE(straw, nullptr);
  EXPECT_EQ(straw->itemPrice->text(), "25");
  // The label's parent is PriceGroup, which is switched as a whole: shown for the priced hat,
  // hidden for the cap with its value of 0.
  EXPECT_TRUE(straw->itemPrice->transform().parent()->gameObject().activeSelf());
  EXPECT_EQ(straw->itemIcon->color, engine::Color(1, 1, 1, 1));
  ItemDressUIDisplay* cap = Tile("Hat", "Hat_Cap");
  EXPECT_FALSE(cap->itemPrice->transform().parent()->gameObject().activeSelf()) << "free";
  ItemDressUIDisplay* red = Tile("Color", "Cloth_Color_Red");
  // The colour comes from the look's sColor, #FF0000, while the straw hat with the default #FFFFFF
  // keeps a white icon.
  EXPECT_EQ(red->itemIcon->color, engine::Color(1, 0, 0, 1)) << "a swatch in its colour";
}

TEST_F(WardrobeTest, AFirstStartSavesTheLooksTheFarmerWears) {
  Start();
  EXPECT_EQ(Saved(), (std::vector<std::string>{"Cloth_Plain", "Hat_Cap"}));
  // Looks into the stored preference text itself, to prove that the list was written without
  // waiting for a quit.
  EXPECT_NE(Pref("UserData").find(R"("currentCosmetics":["Cloth_Plain","Hat_Cap"])"),
            std::string::npos)
      << Pref("UserData");
}

// One world serves all cases, so each pass first puts the cap back on and then sets coins,
// ownership, lock and current store. A look is worn when it is owned or can be paid in full: 25
// coins for a price of 25 leave 0, while 24 leave the cap on and play Tap_Wrong once. A locked
// look changes nothing and makes no such sound.
TEST_F(WardrobeTest, ALookIsWornOnlyOnceItIsPaidForWhateverStoreIsCurrent) {
  struct Case {
    const char* what;
    int coins;
    int owned;
    const char* current;  // the store current before the tap
    bool locked;
    int coinsAfter;
    bool worn;
    int wrong;
  };
  const Case cases[] = {
      {"balance equal to the price", 25, 0, "none", false, 0, true, 0},
      {"one coin short", 24, 0, "none", false, 24, false, 1},
      {"owned already: no charge", 0, 1, "none", false, 0, true, 0},
      {"a Spawn store was current", 25, 0, "spawn", false, 0, true, 0},
      {"another Inventory store was current", 25, 0, "seeds", false, 0, true, 0},
      {"locked look", 25, 0, "none", true, 25, false, 0},
  };
  Start();
  auto* spawn = world().createObject("Eggs")->addComponent<StoreControl>();
  spawn->StoreType = StoreControl::Selltype::Spawn;
  auto* seeds = world().createObject("Seeds")->addComponent<StoreControl>();
  tw.step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tap("Hat", "Hat_Cap");
    ASSERT_EQ(Worn("Farmer", "Hat"), "Sprites/Hat_Cap");
    Owned("Coins").ForceAmount(c.coins);
    Owned("StrawHat").ForceAmount(c.owned);
    Wardrobe().allUnlock = !c.locked;
    const std::string current = c.current;
    // Set between the two taps, so the purchase starts with this store, or none, as the current
    // one.
    GameManager::store = current == "spawn" ? spawn : current == "seeds" ? seeds : nullptr;
    // The play count runs on through all cases, so the test compares the difference.
    const int wrong = audio->playCount("Tap_Wrong");

    Tap("Hat", "Hat_Straw");

    EXPECT_EQ(Coins(), c.coinsAfter);
    // A bought hat goes from 0 to 1, and one owned before stays at 1 instead of rising to 2.
    EXPECT_EQ(Owned("StrawHat").amount, c.worn ? 1 : c.owned);
    const std::string hat = c.worn ? "Sprites/Hat_Straw" : "Sprites/Hat_Cap";
    EXPECT_EQ(Worn("Farmer", "Hat"), hat);
    EXPECT_EQ(Worn("Mirror", "Hat"), hat);
    EXPECT_EQ(Saved(), (std::vector<std::string>{"Cloth_Plain", c.worn ? "Hat_Straw" : "Hat_Cap"}));
    EXPECT_EQ(audio->playCount("Tap_Wrong") - wrong, c.wrong);
    if (c.wrong > 0) {
      EXPECT_TRUE(tw.log().contains("Insufficient currency "));
    }
  }
}

TEST_F(WardrobeTest, BoughtLooksAreWornAgainAfterARestartAndKeptByTheNextPurchase) {
  // Both ways of ending a run must give the same result, so the purchase itself has to save coins,
  // item and look.
  for (const bool quit : {true, false}) {
    SCOPED_TRACE(quit ? "quit after the purchase" : "killed right after the purchase");
    // The pass before has left saved data behind, so the preferences and the inventory file are
    // cleared here, before Start() reads them.
    engine::prefs().deleteAll();
    engine::files().remove("inventory.inv");
    Start();
    // 60 pays for both looks: 60 - 25 = 35 after the hat, and 35 - 35 = 0 after the overalls.
    Owned("Coins").ForceAmount(60);
    Tap("Hat", "Hat_Straw");
    // Killed here: nothing else is written.
    Rerun(quit);
    EXPECT_EQ(Coins(), 35);
    EXPECT_EQ(Owned("StrawHat").amount, 1);
    EXPECT_TRUE(engine::files().exists("inventory.inv")) << "the farm was saved with the coins";
    EXPECT_EQ(Worn("Farmer", "Hat"), "Sprites/Hat_Straw");
    EXPECT_EQ(Worn("Mirror", "Hat"), "Sprites/Hat_Straw");

    Tap("Cloth", "Cloth_Overalls");
    EXPECT_EQ(Coins(), 0);
    // The list was Cloth_Plain, Hat_Straw. Putting on the overalls removes the plain cloth and
    // adds the new look at the end, so the hat now comes first.
    EXPECT_EQ(Saved(), (std::vector<std::string>{"Hat_Straw", "Cloth_Overalls"}));
    Rerun(quit);
    EXPECT_EQ(Worn("Farmer", "Hat"), "Sprites/Hat_Straw");
    EXPECT_EQ(Worn("Farmer", "Cloth"), "Sprites/Cloth_Overalls");
    EXPECT_EQ(Owned("Overalls").amount, 1);
    EXPECT_EQ(Coins(), 0);
    // Ends the run as Rerun() does but without Start(), so that the next pass can clear the saved
    // data first.
    world().sendQuit();
    tw.restart();
    content.reopen();
    ResetStatics();
  }
}

}  // namespace
