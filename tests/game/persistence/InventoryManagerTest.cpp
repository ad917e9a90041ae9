/*
 * Tests how the inventory list is put together from the scene's authored references and the items
 * folder, and how counts and lock flags travel to and from inventory.inv. The fixture writes its
 * item and scene JSON in the constructor, so a test can add more content or a save file before
 * Start() loads the scene and steps the world once. Tests then look items up through static
 * functions and compare the exact file text. A record's ints are id, amount and a lock flag, where
 * 0 means unlocked and 1 means locked.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/ItemObj.h"
#include "game/persistence/InventoryManager.h"
#include "game/support/GameContent.h"

namespace {

using pondaro::InventoryManager;
using pondaro::ItemObj;

// The extra text is pasted inside the fields object straight after value, so it must begin with a
// comma, as in , "amount": 40.
std::string item(std::string_view extra = "") {
  return R"({"kind": "ItemObj", "fields": {"value": 3)" + std::string(extra) + "}}";
}

// The authored list is [A, B]; the folder holds B, C and D.
constexpr std::string_view kScene = R"({"kind": "Scene", "objects": [
  {"name": "Managers", "components": [{"type": "EventManager"},
      {"type": "InventoryManager", "fields": {"inventory": ["Other/A", "Items/B"]}}]}]})";

class InventoryManagerTest : public game_test::GameTest {
 protected:
  // A carries an authored amount of 40 so that a test can see it ignored as a count. C is the one
  // item authored as unlocked, so its flag is 0 in a file of defaults while the others have 1.
  InventoryManagerTest() {
    content.write("Other/A.json", item(R"(, "amount": 40)"));
    content.write("Items/B.json", item());
    content.write("Items/C.json", item(R"(, "unlock": true)"));
    content.write("Items/D.json", item());
    content.write("Scenes/Shop.json", kScene);
  }
  void Start() {
    LoadScene("Shop");
    tw.step();
  }
  // Needs a loaded scene, because main is dereferenced without a check.
  InventoryManager& Inventory() { return *InventoryManager::main; }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : Inventory().inventory) names.push_back(entry->name());
    return names;
  }
};

TEST_F(InventoryManagerTest, AuthoredItemsComeFirstAndEveryIdIsItsIndex) {
  Start();
  // B is both authored and in the folder, yet it appears once, at its authored index 1.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "D"}));
  for (size_t k = 0; k < Inventory().inventory.size(); ++k) {
    EXPECT_EQ(Inventory().inventory[k]->id, static_cast<int>(k));
    EXPECT_EQ(Inventory().inventory[k]->amount, 0) << "counts start at 0 before the file";
  }
  EXPECT_EQ(InventoryManager::ReturnItemID(2)->name(), "C");
  // Four items have ids 0 to 3, so 9 is past the end and gives null.
  EXPECT_EQ(InventoryManager::ReturnItemID(9), nullptr);
}

TEST_F(InventoryManagerTest, TheFileKeepsCountsAndLockFlagsAcrossRuns) {
  Start();
  ItemObj* d = InventoryManager::ReturnItem("D", false);
  d->amount = 150;
  d->unlock = false;
  InventoryManager::ReturnItem("C", false)->amount = 2;
  // The amounts and flags above are plain field writes; raising this event is what puts them in
  // the file.
  pondaro::EventManager::main->onSaveData.raise();
  // The third int is the inverse of unlock: D was locked and gives 1, C is unlocked and gives 0.
  EXPECT_EQ(File("inventory.inv"),
            R"({"datas":[{"i":[0,0,1],"f":[],"s":[]},{"i":[1,0,1],"f":[],"s":[]},)"
            R"({"i":[2,2,0],"f":[],"s":[]},{"i":[3,150,1],"f":[],"s":[]}]})");
  Restart("Shop");
  tw.step();
  EXPECT_EQ(InventoryManager::ReturnItem("D", false)->amount, 150);
  EXPECT_FALSE(InventoryManager::ReturnItem("D", false)->unlock);
  EXPECT_TRUE(InventoryManager::ReturnItem("C", false)->unlock);
}

TEST_F(InventoryManagerTest, TheFileIsRewrittenAtStartAndFollowsTheHub) {
  // Id 1 restores B, id 9 matches none of the four items, and the last record has no ints at all.
  // The records also leave out f and s, which the rewrite adds as empty arrays.
  engine::files().writeText("inventory.inv", R"({"datas":[{"i":[1,7,0]},{"i":[9,5,0]},{"i":[]}]})");
  Start();
  EXPECT_EQ(InventoryManager::ReturnItem("B", false)->amount, 7);
  EXPECT_TRUE(InventoryManager::ReturnItem("B", false)->unlock);
  EXPECT_EQ(File("inventory.inv"),
            R"({"datas":[{"i":[0,0,1],"f":[],"s":[]},{"i":[1,7,0],"f":[],"s":[]},)"
            R"({"i":[2,0,0],"f":[],"s":[]},{"i":[3,0,1],"f":[],"s":[]}]})")
      << "written again at once, without the record of a removed item";
  // Adding 0 changes nothing and the null item is ignored, so the count goes 7 + 0 + 3 = 10.
  pondaro::EventManager::main->AddToInventory(InventoryManager::ReturnItem("B", false), 0);
  pondaro::EventManager::main->AddToInventory(InventoryManager::ReturnItem("B", false), 3);
  pondaro::EventManager::main->AddToInventory(nullptr, 3);
  EXPECT_EQ(InventoryManager::ReturnItem("B", false)->amount, 10);
}

TEST_F(InventoryManagerTest, AFirstRunWritesNoFileUntilTheNextSave) {
  Start();
  EXPECT_FALSE(engine::files().exists("inventory.inv"));
  pondaro::EventManager::main->SaveData();
  EXPECT_TRUE(engine::files().exists("inventory.inv"));
}

TEST_F(InventoryManagerTest, AnUnreadableFileIsKeptAsideAndCountsStartAtZero) {
  // The text breaks off inside the second record. B's record before it is complete, yet B stays at
  // 0, so a file that cannot be parsed is refused as a whole.
  const std::string damaged = R"({"datas":[{"i":[1,7,0]},{"i":[2,)";
  engine::files().writeText("inventory.inv", damaged);
  Start();
  EXPECT_EQ(InventoryManager::ReturnItem("B", false)->amount, 0);
  EXPECT_TRUE(tw.log().contains("\"inventory.inv\" is unreadable"));
  EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 1u);
  EXPECT_FALSE(engine::files().exists("inventory.inv")) << "not rewritten over the old one";
  bool kept = false;
  // The suffix after "bad-" varies, so the folder is searched by prefix, and the content must
  // equal the old text exactly.
  for (const auto& e : std::filesystem::directory_iterator(tw.dataFolder())) {
    kept |= e.path().filename().string().starts_with("inventory.inv.bad-") &&
            File(e.path().filename().string()) == damaged;
  }
  EXPECT_TRUE(kept);
}

// A hostile or damaged record (a count out of range, a lock flag that is neither 0 nor 1, too
// few values) leaves that item at its default with one log line; its neighbours still load.
TEST_F(InventoryManagerTest, RecordsOutsideTheirDomainGiveTheItemsDefault) {
  struct Case {
    std::string record;
    int amount;
    bool unlock;
  };
  // An amount of 1000000000 is accepted and 2147483647 is refused, so the upper limit lies between
  // them. A refused record leaves B locked even where its flag was a valid 0.
  const Case cases[] = {
      {"[1,7,0]", 7, true},
      {"[1,7,1]", 7, false},
      {"[1,-7,0]", 0, false},
      {"[1,2147483647,0]", 0, false},
      {"[1,1000000000,0]", 1000000000, true},
      {"[1,7,99]", 0, false},
      {"[1,7,-1]", 0, false},
      {"[1,7]", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    engine::files().writeText("inventory.inv",
                              R"({"datas":[{"i":)" + c.record + R"(},{"i":[2,5,0]}]})");
    // The log is not cleared between cases, so each one is measured as a difference from the count
    // taken before its restart.
    const size_t warningsBefore = tw.log().count(engine::LogLevel::Warning);
    Restart("Shop");
    tw.step();
    const ItemObj* b = InventoryManager::ReturnItem("B", false);
    EXPECT_EQ(b->amount, c.amount);
    EXPECT_EQ(b->unlock, c.unlock);
    EXPECT_EQ(InventoryManager::ReturnItem("C", false)->amount, 5) << "the next record loads";
    // An expected amount of 0 marks a refused record, so an accepted case added to the table must
    // use another amount.
    const bool rejected = c.amount == 0;
    EXPECT_EQ(tw.log().count(engine::LogLevel::Warning) - warningsBefore, rejected ? 1u : 0u);
  }
}

TEST_F(InventoryManagerTest, ReturnItemMatchesByNameOrContainedText) {
  content.write("Items/Carrot.json", item());
  content.write("Items/CarrotSeed.json", item());
  Start();
  int refreshes = 0;
  pondaro::EventManager::main->onUpdatetxt.add(nullptr, &refreshes, [&] { ++refreshes; });
  EXPECT_EQ(InventoryManager::ReturnItem("Carrot", false)->name(), "Carrot");
  EXPECT_EQ(InventoryManager::ReturnItem("rrotS", true)->name(), "CarrotSeed");
  EXPECT_EQ(InventoryManager::ReturnItem("arro", true)->name(), "Carrot") << "first in list order";
  EXPECT_EQ(refreshes, 0);
  // With false the text must equal the whole name, so a fragment that matched above now finds
  // nothing.
  EXPECT_EQ(InventoryManager::ReturnItem("arro", false), nullptr);
  EXPECT_EQ(refreshes, 1) << "no match raises the text refresh";
}

}  // namespace
