/*
 * A building climbs through its levels here, and the tests check what each step costs, which parts
 * it shows, what its record holds and who may trigger it. The level is the index currentconfig
 * into the cost list given to Building, with 0 as the broken state. Coins, level points, played
 * sounds and stored preferences come from the shared economy fixture, so the tests compare them
 * before and after an upgrade. Start has to run before a building is made.
 */
#include <gtest/gtest.h>

#include "EconomyWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/PopupClass.h"
#include "game/screens/ToolSelector.h"

namespace {

using farm_test::EconomyTest;
using pondaro::UpgradableControl;

class UpgradableControlTest : public EconomyTest {
 protected:
  // The first child is the part whose visibility, place and scale the tests read, so a building
  // needs at least one child.
  engine::GameObject& Roof(UpgradableControl& b) { return b.transform().child(0)->gameObject(); }
};

TEST_F(UpgradableControlTest, AnUpgradeIsBoughtOnlyWithEnoughCoinsAndStopsAtTheTopLevel) {
  struct Case {
    int coins;
    int level;      // after the attempt
    int coinsLeft;  // after the attempt
    int points;
    int wrong;
  };
  // Levels cost 0, 50 and 200; each row starts from a fresh building at level 0.
  const Case cases[] = {{50, 1, 0, 1, 0}, {49, 0, 49, 0, 1}, {500, 1, 450, 1, 0}};
  // With 49 coins the price of 50 is one short: level and wallet stay and the refusal sound plays.
  // With 500 the call still buys a single level and leaves 450, although the next one at 200 would
  // be affordable.
  Start();
  int n = 0;
  for (const Case& c : cases) {
    // A new name per row gives each building its own preference key, such as UpgradeHouse0, so no
    // row reads another's level.
    UpgradableControl& b = Building("House" + std::to_string(n++), {0, 50, 200});
    SetCoins(c.coins);
    // Points and sounds add up over the rows, so only the difference counts.
    const int points = LevelPoints();
    const int wrong = Played("Tap_Wrong");
    b.Upgrade();
    EXPECT_EQ(b.currentconfig, c.level) << c.coins;
    EXPECT_EQ(Coins(), c.coinsLeft) << c.coins;
    EXPECT_EQ(LevelPoints() - points, c.points) << c.coins;
    EXPECT_EQ(Played("Tap_Wrong") - wrong, c.wrong) << c.coins;
    // A refused purchase writes no key at all, so the default of -1 comes back.
    EXPECT_EQ(engine::prefs().getInt("Upgrade" + b.name(), -1), c.level > 0 ? c.level : -1);
  }
  UpgradableControl& top = Building("Top", {0, 50, 200});
  SetCoins(1000);
  top.Upgrade();
  top.Upgrade();
  EXPECT_EQ(Coins(), 750);  // 50 then 200
  // The upgrade display goes off once no further level is left to buy.
  EXPECT_FALSE(top.display->activeSelf());
  top.Upgrade();  // at the top: nothing
  EXPECT_EQ(top.currentconfig, 2);
  EXPECT_EQ(Coins(), 750);
  // Two rows of the loop bought one level each, and this building bought two.
  EXPECT_EQ(LevelPoints(), 1 + 1 + 2);
}

TEST_F(UpgradableControlTest, AnUpgradeKeepsItsCoinsAtOnceInTheUserDataAndTheFarmFile) {
  Start();
  UpgradableControl& b = Building("House", {0, 30});
  SetCoins(100);
  // With the file removed first, its presence afterwards can only come from the upgrade itself.
  engine::files().remove("FarmData");
  b.Upgrade();
  EXPECT_NE(Pref(pondaro::UserManager::keyUserData).find("\"amount\":70"), std::string::npos)
      << Pref(pondaro::UserManager::keyUserData);
  EXPECT_TRUE(engine::files().exists("FarmData"));
}

TEST_F(UpgradableControlTest, EachLevelPlacesItsPartsAndKeepsTheirDrawnSize) {
  Start();
  // Levels that cost nothing let the test upgrade without a wallet.
  UpgradableControl& b = Building("House", {0, 0, 0});
  engine::GameObject& roof = Roof(b);
  b.ApplyConfig();
  EXPECT_FALSE(roof.activeSelf());
  b.Upgrade();
  EXPECT_TRUE(roof.activeSelf());
  EXPECT_FLOAT_EQ(roof.transform().localPosition().y, 1);
  auto* rend = roof.getComponent<engine::SpriteRenderer>();
  EXPECT_EQ(rend->sprite().path(), "Icons/Wide");
  // Twice as wide a sprite is drawn at half the width: the part keeps its size.
  EXPECT_FLOAT_EQ(roof.transform().localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(roof.transform().localScale().y, 1);
  b.PrevNext(1);
  EXPECT_EQ(b.currentconfig, 2);
  b.PrevNext(1);  // past the last: back to the broken state
  EXPECT_EQ(b.currentconfig, 0);
  // Stepping back from 0 wraps to the last of the three levels, index 2.
  b.PrevNext(-1);
  EXPECT_EQ(b.currentconfig, 2);
}

TEST_F(UpgradableControlTest, TheRecordRestoresLevelPlaceAndValuesAndOnlyTheTopLevelMoves) {
  Start();
  UpgradableControl& b = Building("House", {0, 10, 20});
  b.transform().setPosition({1.256f, -2.5f, 0});
  b.flip = true;
  b.currentconfig = 1;
  b.repairWait = 7;
  b.value = 3;
  const pondaro::StoreDataClass record = b.ReturnData();
  EXPECT_EQ(record.s, std::vector<std::string>{"House"});
  // The order is level, x and y in hundredths, flip, repairWait and value. Hundredths are cut, not
  // rounded: 1.256 is kept as 125, so the copy below stands at 1.25.
  EXPECT_EQ(record.i, (std::vector<int32_t>{1, 125, -250, 1, 7, 3}));
  EXPECT_EQ(b.GetTransform(), nullptr);

  UpgradableControl& copy = Building("Other", {0, 10, 20});
  copy.SetData(record);
  EXPECT_EQ(copy.name(), "House");
  EXPECT_EQ(copy.currentconfig, 1);
  EXPECT_EQ(copy.repairWait, 7);
  EXPECT_EQ(copy.value, 3);
  EXPECT_TRUE(copy.flip);
  EXPECT_FLOAT_EQ(copy.transform().position().x, 1.25f);
  EXPECT_TRUE(Roof(copy).activeSelf());
  copy.currentconfig = 2;
  EXPECT_EQ(copy.GetTransform(), &copy.transform());
}

TEST_F(UpgradableControlTest, TheFarmerWithTheBuildToolIsOfferedTheUpgrade) {
  Start();
  engine::GameObject* popup = world().createObject("UpgradePopup");
  popup->addComponent<pondaro::PopupClass>();
  tw.step();
  UpgradableControl& b = Building("House", {0, 10});
  auto& build = *engine::AssetLibrary::current().load<pondaro::ToolClass>("Tools/hand");
  build.toolType = pondaro::ToolClass::tools::build;
  Hold(build);
  // Entering only offers the building by putting it in GameManager::upgrade; the coins are spent
  // later by PayUpgrade.
  b.CollisionCheck(&Farmer().gameObject(), "TrigEnterUpgrade");
  EXPECT_EQ(pondaro::GameManager::upgrade.get(), &b);
  SetCoins(10);
  pondaro::GameManager::main->PayUpgrade();
  EXPECT_EQ(b.currentconfig, 1);
  // Cleared by hand, so that a null below shows that no new offer was made.
  pondaro::GameManager::upgrade.reset();
  // At the top there is nothing to offer, and only the farmer acts on a building.
  b.CollisionCheck(&Farmer().gameObject(), "TrigEnterUpgrade");
  EXPECT_EQ(pondaro::GameManager::upgrade.get(), nullptr);
  UpgradableControl& other = Building("Shed", {0, 0});
  other.CollisionCheck(&b.gameObject(), "Upgrade");
  EXPECT_EQ(other.currentconfig, 0);
  other.CollisionCheck(&Farmer().gameObject(), "Upgrade");
  EXPECT_EQ(other.currentconfig, 1);
}

class UpgradableDuringTutorialTest : public EconomyTest {
 protected:
  // The false starts the farm with the tutorial unfinished.
  UpgradableDuringTutorialTest() : EconomyTest(false) {}
};

TEST_F(UpgradableDuringTutorialTest, ABuildingIgnoresTheFarmerUntilTheTutorialIsFinished) {
  Start();
  // The upgrade is free, so a missing coin cannot be what holds it back.
  UpgradableControl& b = Building("House", {0, 0});
  b.CollisionCheck(&Farmer().gameObject(), "Upgrade");
  EXPECT_EQ(b.currentconfig, 0);
  b.setEnabled(true);  // the tutorial switches it on itself
  b.CollisionCheck(&Farmer().gameObject(), "Upgrade");
  EXPECT_EQ(b.currentconfig, 1);
}

}  // namespace
