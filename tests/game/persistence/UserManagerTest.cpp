/*
 * Tests the user's item record, kept as compact JSON under the UserData preference key. Creating a
 * UserManager reads that text and writes the record back at once, so a test that needs stored text
 * must set it before Create(). UpdateItem saves with the change, whereas an amount changed
 * directly on an entry stays in memory until the next save. Text that cannot be read as a record
 * is moved to another key, while a single bad entry is dropped and the rest is kept.
 */
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/ItemObj.h"
#include "game/persistence/UserManager.h"
#include "game/support/GameContent.h"

namespace {

using pondaro::ItemObj;
using pondaro::UserManager;

class UserManagerTest : public game_test::GameTest {
 protected:
  // An entry takes its name from the asset's file name, so Items/Coins is stored as "Coins" with
  // id 8.
  UserManagerTest() {
    content.write("Items/Coins.json", R"({"kind": "ItemObj", "fields": {"id": 8}})");
    content.write("Items/Carrot.json", R"({"kind": "ItemObj", "fields": {"id": 2}})");
  }
  // Each call adds a further object with its own manager, so a second call in a test makes the
  // stored record be read again.
  UserManager& Create() { return *world().createObject("User")->addComponent<UserManager>(); }
  static ItemObj* Item(const std::string& path) { return ItemObj::loadAsset(path).get(); }
};

TEST_F(UserManagerTest, FirstRunWritesAnEmptyRecordAtOnce) {
  Create();
  EXPECT_EQ(Pref("UserData"), R"({"itemsList":[],"currentCosmetics":[]})");
  // The odd capitals belong to the logged text, so tidying them here would fail the test.
  EXPECT_TRUE(tw.log().contains("Load DAtA"));
}

TEST_F(UserManagerTest, TheStoredTextIsCompactJsonWithKeysInFieldOrder) {
  UserManager& user = Create();
  user.UpdateItem(Item("Items/Coins"), 20);
  user.UpdateItem(Item("Items/Carrot"), 5);
  user.GetItem(2)->Unlock();
  // The cosmetics are set straight on userData, so the SaveData() call below carries them into the
  // stored text.
  user.userData.SetCosmeticsIds({"Hat/Straw", "Cloth_2"});
  user.SaveData();
  // Entries stand in the order they were added, not by id: 8 comes before 2.
  EXPECT_EQ(Pref("UserData"),
            R"({"itemsList":[{"name":"Coins","id":8,"amount":20,"isUnlock":false},)"
            R"({"name":"Carrot","id":2,"amount":5,"isUnlock":true}],)"
            R"("currentCosmetics":["Hat/Straw","Cloth_2"]})");
  EXPECT_TRUE(tw.log().contains("Add Coins20"));
  EXPECT_TRUE(tw.log().contains("Unlock Carrot"));

  // A new manager (a scene reload) reads the same record and writes it back unchanged.
  const std::string stored = Pref("UserData");
  UserManager& again = Create();
  EXPECT_EQ(again.GetItem(8)->Amount(), 20);
  EXPECT_TRUE(again.GetItem(2)->IsUnlock());
  EXPECT_EQ(Pref("UserData"), stored);
}

TEST_F(UserManagerTest, UpdateItemAddsWithoutRefusingAndSavesEachChange) {
  UserManager& user = Create();
  user.UpdateItem(Item("Items/Carrot"), 5);
  EXPECT_NE(Pref("UserData").find(R"("amount":5)"), std::string::npos) << "saved at once";
  user.UpdateItem(Item("Items/Coins"), 20);
  // 20 - 30 leaves -10; a removal larger than the balance is carried out in full.
  user.UpdateItem(Item("Items/Coins"), -30);
  EXPECT_EQ(user.GetItem(8)->Amount(), -10);
  EXPECT_NE(Pref("UserData").find(R"("amount":-10)"), std::string::npos);
  user.UpdateItem(nullptr, 3);
  // The two entries are Carrot and Coins; the null item added none.
  EXPECT_EQ(user.userData.itemsList.size(), 2u);
}

TEST_F(UserManagerTest, GetItemCreatesAZeroEntryThatIsWrittenWithTheNextSave) {
  UserManager& user = Create();
  UserManager::Item* coins = user.GetItem(Item("Items/Coins"));
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->Amount(), 0);
  EXPECT_FALSE(coins->IsUnlock());
  EXPECT_TRUE(tw.log().contains("Item doesn't exis Coinsid 8"));
  // The lookup created the entry in memory only, so the stored record is still empty. The update
  // of Carrot below then writes the whole list, Coins included.
  EXPECT_EQ(Pref("UserData"), R"({"itemsList":[],"currentCosmetics":[]})");
  EXPECT_EQ(user.GetItem(Item("Items/Coins")), coins) << "the same entry";
  user.UpdateItem(Item("Items/Carrot"), 1);
  EXPECT_NE(Pref("UserData").find(R"("name":"Coins")"), std::string::npos);

  // A lookup by plain number creates nothing: an unknown id gives null.
  EXPECT_EQ(user.GetItem(99), nullptr);
  EXPECT_TRUE(tw.log().contains("Item doesn't exis Userid 99"));
}

TEST_F(UserManagerTest, EntriesStayPutWhileTheListGrows) {
  UserManager& user = Create();
  UserManager::Item* coins = user.GetItem(Item("Items/Coins"));
  // Callers hold on to pointers from GetItem, so the list must not move its entries as it grows.
  // Forty additions would make a container that reallocates, such as std::vector, leave the
  // pointer dangling.
  for (int id = 100; id < 140; ++id) {
    ItemObj other;
    other.id = id;
    user.UpdateItem(&other, 1);
  }
  // SetAmount adds, so 0 + 3 is 3. Reading it back by id shows that the old pointer still refers
  // to the entry in the list.
  coins->SetAmount(3);
  EXPECT_EQ(user.GetItem(8)->Amount(), 3);
}

TEST_F(UserManagerTest, GetItemByNameMatchesExactlyOrByContainedText) {
  UserManager& user = Create();
  user.UpdateItem(Item("Items/Carrot"), 1);
  user.UpdateItem(Item("Items/Coins"), 1);
  EXPECT_EQ(user.GetItemByName("Coin", false), nullptr);
  UserManager::Item* found = user.GetItemByName("Coin", true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetName(), "Coins");
  EXPECT_TRUE(tw.log().contains("user check item: Coin"));
  EXPECT_TRUE(tw.log().contains("user get item: Coins / Coin"));
  // Both names contain "o", and Carrot comes first both by time of adding and by id.
  EXPECT_EQ(user.GetItemByName("o", true)->GetName(), "Carrot") << "first in indexed order";
}

TEST_F(UserManagerTest, SetAmountAddsAndForceAmountSets) {
  UserManager::Item item;
  item.ForceAmount(5);
  // Despite its name this adds to the amount, 5 + 3 = 8, while ForceAmount replaces it.
  item.SetAmount(3);
  EXPECT_EQ(item.Amount(), 8);
  item.ForceAmount(3);
  EXPECT_EQ(item.Amount(), 3);
}

TEST_F(UserManagerTest, AnUnreadableRecordIsKeptAsideNotOverwritten) {
  // The three texts fail in different ways: JSON that ends early, an array in place of the object,
  // and an id that is text. The last is valid JSON, but a wrong type makes the whole record
  // unreadable, unlike an id that is merely out of range.
  const std::string cases[] = {
      R"({"itemsList":[{"name":"Coins","id":8,"amount":20,"isUnlock":false})",  // cut short
      R"([1,2,3])",
      R"({"itemsList":[{"name":"Coins","id":"eight","amount":20,"isUnlock":false}]})",
  };
  for (const std::string& text : cases) {
    // Removes the record and the kept copy of the previous case, so that neither can satisfy this
    // one's checks.
    engine::prefs().deleteAll();
    engine::prefs().setString("UserData", text);
    tw.log().clear();
    UserManager& user = Create();
    EXPECT_TRUE(user.userData.itemsList.empty()) << text;
    EXPECT_EQ(Pref("UserData"), R"({"itemsList":[],"currentCosmetics":[]})");
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 1u) << text;
    // The key ends in the current UTC time in whole seconds. The test can work it out afterwards
    // because the test clock does not move by itself.
    const std::string aside =
        "UserData.bad-" + std::to_string(engine::DateTime::utcNow().toUnixSeconds());
    EXPECT_EQ(Pref(aside), text) << "the unreadable text is kept under another key";
  }
}

// An entry whose id is no item number, or repeats an earlier entry's, is dropped with one log
// line: the item reads as never held; every other entry stays, and the record is written back
// without it. Amounts may be below zero (the wallet does not refuse), so any 32-bit one is kept.
TEST_F(UserManagerTest, EntriesOutsideTheirDomainAreDroppedWithOneLine) {
  struct Case {
    const char* entry;
    // A part of the expected log line, enough to tell which rule dropped the entry.
    const char* fault;
  };
  const Case cases[] = {
      {R"({"name":"Carrot","id":-1,"amount":5,"isUnlock":false})", "id -1 is outside"},
      {R"({"name":"Carrot","id":2147483647,"amount":5,"isUnlock":false})",
       "id 2147483647 is outside"},
      {R"({"name":"Again","id":8,"amount":999,"isUnlock":true})", "belongs to an earlier entry"},
  };
  const std::string coins = R"({"name":"Coins","id":8,"amount":-10,"isUnlock":false})";
  const std::string carrot = R"({"name":"Carrot","id":2,"amount":3,"isUnlock":true})";
  for (const Case& c : cases) {
    engine::prefs().deleteAll();
    // The bad entry stands between two good ones, so the test shows that reading goes on after it.
    // In the last case it repeats id 8 and the earlier entry wins: Coins stays at -10 and does not
    // become 999.
    engine::prefs().setString("UserData", R"({"itemsList":[)" + coins + "," + c.entry + "," +
                                              carrot + R"(],"currentCosmetics":["Hat"]})");
    tw.log().clear();
    UserManager& user = Create();
    ASSERT_EQ(user.userData.itemsList.size(), 2u) << c.entry;
    EXPECT_EQ(user.GetItem(8)->Amount(), -10) << c.entry;
    EXPECT_EQ(user.GetItem(2)->Amount(), 3) << c.entry;
    EXPECT_EQ(user.GetItemByName("Again", false), nullptr);
    EXPECT_EQ(Pref("UserData"),
              R"({"itemsList":[)" + coins + "," + carrot + R"(],"currentCosmetics":["Hat"]})");
    EXPECT_EQ(tw.log().count(engine::LogLevel::Warning), 1u) << c.entry;
    EXPECT_TRUE(tw.log().contains(c.fault)) << c.entry;
    // An error would mean the whole record had been refused; a dropped entry gives a warning
    // instead.
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 0u) << "nothing is kept aside";
  }
}

TEST_F(UserManagerTest, AmountsStopAtTheEndsOfTheirRange) {
  struct Case {
    int start;
    int add;
    int expected;
  };
  // Sums stop at the ends of the 32-bit range: 2000000000 twice would be 4000000000 and gives
  // 2147483647. The lowest value is written as -2147483647 - 1 because 2147483648 does not fit in
  // an int literal.
  const Case cases[] = {
      {2000000000, 2000000000, 2147483647},
      {2147483647, 1, 2147483647},
      {-2000000000, -2000000000, -2147483647 - 1},
      {2147483647, -7, 2147483640},
      {5, -8, -3},
  };
  for (const Case& c : cases) {
    UserManager::Item item;
    item.ForceAmount(c.start);
    item.SetAmount(c.add);
    EXPECT_EQ(item.Amount(), c.expected) << c.start << " + " << c.add;
  }
}

TEST_F(UserManagerTest, TheSaveEventWritesAmountsChangedWithoutASave) {
  // No scene is loaded here, so the hub is created by hand. Both it and the manager exist before
  // the step, and the save event is raised after it.
  world().createObject("Hub")->addComponent<pondaro::EventManager>();
  UserManager& user = Create();
  tw.step();
  user.GetItem(Item("Items/Coins"))->ForceAmount(10000);
  // Shows that ForceAmount alone writes nothing; without this check the last one could not tell
  // that the event caused the save.
  ASSERT_EQ(Pref("UserData").find("10000"), std::string::npos);
  pondaro::EventManager::main->SaveData();
  EXPECT_NE(Pref("UserData").find(R"({"name":"Coins","id":8,"amount":10000,)"), std::string::npos);
}

}  // namespace
