/*
 * Checks how the seed selector picks, shows and spends seeds. Build sets the wallet first and then
 * activates a selector, because the first seed is chosen from the counts found at start. After
 * that the tests drive it by taps, by SeedUpdate or by inventory events, and read back the current
 * seed, the count label and the store shortcut.
 */
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/content/Definition.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/util/LogCapture.h"
#include "game/core/CropClass.h"
#include "game/core/EventManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/PopupClass.h"
#include "game/screens/SeedSelector.h"

namespace {

using pondaro::SeedSelector;
using screens_test::ScreensTest;

// Holds one selector per test. Current, Label and StoreShown read through the pointer that Build
// sets, so they must not be called before it.
class SeedSelectorTest : public ScreensTest {
 protected:
  // Owns the counts, then the selector starts.
  SeedSelector& Build(int a, int b, int c) {
    Start();
    Own("A", a);
    Own("B", b);
    Own("C", c);
    // Created inactive so that the icons, label and store are in place before the component
    // starts. Activating it earlier would start it with null fields.
    engine::GameObject* go = world().createObject("SeedSelector", nullptr, false);
    selector = go->addComponent<SeedSelector>();
    selector->nowIcon = NewImage("Now");
    selector->nextIcon = NewImage("Next");
    selector->seedAmountTxt = NewLabel("Count");
    selector->store = world().createObject("Store");
    go->setActive(true);
    tw.step();
    return *selector;
  }
  std::string Current() const {
    // A dash stands for no current seed, so a failed comparison prints text instead of crashing on
    // null.
    return selector->currentSeed ? selector->currentSeed->name() : "-";
  }
  std::string Label() const { return selector->seedAmountTxt->text(); }
  bool StoreShown() const { return selector->store->activeSelf(); }

  SeedSelector* selector = nullptr;
};

TEST_F(SeedSelectorTest, ATapMovesToTheNextOwnedSeedAndWrapsPastTheOnesNotOwned) {
  // With counts 0, 3 and 5 the start skips A and takes B. The taps then go to C and, past A, back
  // to B.
  SeedSelector& s = Build(0, 3, 5);
  ASSERT_EQ(s.seedList.size(), 3u);
  EXPECT_EQ(Current(), "B");
  EXPECT_EQ(s.nextSeed->name(), "C");
  EXPECT_EQ(Label(), "3");
  EXPECT_EQ(s.nowIcon->sprite.path(), "Icons/B");
  s.NextSeed();
  EXPECT_EQ(Current(), "C");
  EXPECT_EQ(Label(), "5");
  EXPECT_EQ(s.nextIcon->sprite.path(), "Icons/B");
  s.NextSeed();
  EXPECT_EQ(Current(), "B");
  EXPECT_FALSE(StoreShown());
  EXPECT_TRUE(s.nowIcon->gameObject().activeSelf());
}

TEST_F(SeedSelectorTest, WithOnlyOneSeedOwnedATapKeepsIt) {
  SeedSelector& s = Build(4, 0, 0);
  EXPECT_EQ(Current(), "A");
  s.NextSeed();
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(Label(), "4");
}

TEST_F(SeedSelectorTest, WithNoSeedTheStoreShortcutShowsAndATapOpensTheSeedStore) {
  // The popup has to exist before the selector starts, since the start itself opens the store. The
  // Start inside Build then leaves it alone.
  Start();
  engine::GameObject* store = Popup("SeedStore");
  SeedSelector& s = Build(0, 0, 0);
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(Label(), "Seeds");
  EXPECT_TRUE(StoreShown());
  EXPECT_FALSE(s.nowIcon->gameObject().activeSelf());
  EXPECT_FALSE(SeedSelector::CheckSeed());
  EXPECT_EQ(s.SeedtoCrop(), nullptr);
  // The store opened when the selector started with nothing to plant; a tap opens it again.
  EXPECT_TRUE(store->activeSelf());
  // Closed by hand, so that the last check can pass only if the tap opened it again.
  store->getComponent<pondaro::PopupClass>()->OffMenu();
  engine::LogCapture log;
  s.NextSeed();
  EXPECT_TRUE(log.contains("MenuManager.QuickMenuCall SeedStore"));
  EXPECT_TRUE(store->activeSelf());
}

TEST_F(SeedSelectorTest, SpendingTheLastSeedSavesItOffersSeedsAndFallsBackToTheFirst) {
  Start();
  engine::GameObject* offer = Popup("Cloud_Ad");
  SeedSelector& s = Build(0, 1, 0);
  ASSERT_TRUE(SeedSelector::CheckSeed());
  // The crop list is static and is filled here, before SeedtoCrop is asked for the crop whose
  // seedItem is the current seed.
  pondaro::CropClass::cropTypes = engine::loadAll<pondaro::CropClass>("Crops");
  ASSERT_NE(s.SeedtoCrop(), nullptr);
  EXPECT_EQ(s.SeedtoCrop()->seedItem.get(), &Item("B"));
  // Takes B from 1 to 0. No seed is left, so the selector falls back to A, the first in the list,
  // although none of it is owned.
  s.SeedUpdate(&Item("B"), -1);
  EXPECT_EQ(Owned("B"), 0);
  // UpdateItem writes the wallet at once.
  EXPECT_NE(engine::prefs().getString("UserData").find(R"("amount":0)"), std::string::npos);
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(Label(), "Seeds");
  EXPECT_TRUE(StoreShown());
  EXPECT_FALSE(SeedSelector::CheckSeed());
}

TEST_F(SeedSelectorTest, ABoughtSeedBecomesCurrentWithoutBeingCountedTwice) {
  SeedSelector& s = Build(2, 0, 0);
  Own("C", 4);  // the store has paid it in already
  // An amount of 0 announces the seed without paying it in, so the count stays at the 4 set above.
  pondaro::EventManager::main->AddToInventory(&Item("C"), 0);
  EXPECT_EQ(Current(), "C");
  EXPECT_EQ(s.seedAmount, 4);
  EXPECT_EQ(Label(), "4");
  pondaro::EventManager::main->AddToInventory(&Item("Coins"), 7);  // not a seed: ignored
  EXPECT_EQ(Current(), "C");
  EXPECT_EQ(Owned("Coins"), 0);
}

}  // namespace
