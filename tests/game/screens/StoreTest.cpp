// Stores: purchases for coins, what they deliver, the sold count, the store list and its tiles.
#include <gtest/gtest.h>

#include "engine/content/AssetLibrary.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerControl.h"
#include "game/farm/HintHandController.h"
#include "game/persistence/InventoryManager.h"
#include "game/screens/GenericUIDisplay.h"
#include "game/screens/ItemUIDisplay.h"
#include "game/screens/PopupClass.h"
#include "game/screens/StoreControl.h"
#include "game/screens/StoreDisplay.h"
#include "game/screens/UICollectionDisplay.h"
#include "game/support/PlaceablesWorld.h"

namespace placeables_test {
namespace {

using engine::GameObject;
using pondaro::ItemObj;
using pondaro::SellItem;
using pondaro::StoreControl;

// Stores, their display and the wallet in one world. Each test calls Start first, as the item
// lookups and the balance need the managers. Tests that list tiles call Popup and then Bind before
// CallStore.
class StoreTest : public PlaceablesTest {
 protected:
  ItemObj* Item(const std::string& name) {
    return pondaro::InventoryManager::ReturnItem(name, false);
  }
  SellItem Offer(const std::string& item, int amount, int price) {
    SellItem offer;
    // The reference gets both the loaded item and its path. Loading directly, rather than through
    // the inventory, lets an offer name any item that has a definition.
    offer.item = {engine::AssetLibrary::current().load<ItemObj>("Items/" + item), "Items/" + item};
    offer.amount = amount;
    offer.price = price;
    offer.currency = {engine::AssetLibrary::current().load<ItemObj>("Items/Coins"), "Items/Coins"};
    return offer;
  }
  // Each call makes a further store and leaves earlier ones in the world. The type and offers are
  // set before the step, so the component has them on its first frame. The returned reference is
  // valid until the object is destroyed.
  StoreControl& Store(StoreControl::Selltype type, std::vector<SellItem> offers) {
    auto* store = world().createObject("Store")->addComponent<StoreControl>();
    store->StoreType = type;
    store->sellItems = std::move(offers);
    store->storeName = "Test";
    tw.step();
    return *store;
  }
  int Owned(const std::string& item) {
    return pondaro::UserManager::main->GetItem(Item(item))->amount;
  }
  void Unlock(const std::string& item) {
    pondaro::UserManager::main->GetItem(Item(item))->Unlock();
  }
  int BenchesOnFarm() {
    int n = 0;
    // Counts by object name, so a fence or another placed object does not add to the number.
    for (GameObject* go : Yard()) n += go->name() == "Bench" ? 1 : 0;
    return n;
  }
  // A popup "StorePopup" with a store display whose tiles go under "StorePopup/List".
  pondaro::StoreDisplay& Popup() {
    // Builds the popup by hand and keeps the list and the tile template in list_ and tile_ for
    // Bind and Tiles. The display component is added after the tile is finished, because its main
    // display is a copy of that tile.
    GameObject* popup = world().createObject("StorePopup");
    popup->addComponent<pondaro::PopupClass>();
    GameObject* list = world().createObject("List", &popup->transform());
    // The template stays inactive and outside the list, so it is never counted as a tile itself.
    GameObject* tile = world().createObject("Tile", nullptr, false);
    auto* ui = tile->addComponent<pondaro::ItemUIDisplay>();
    ui->itemLock = world().createObject("Lock", &tile->transform());
    ui->itemName = world().createObject("Name", &tile->transform())->addComponent<engine::Text>();
    GameObject* priceGroup = world().createObject("PriceGroup", &tile->transform());
    ui->itemPrice =
        world().createObject("Price", &priceGroup->transform())->addComponent<engine::Text>();
    ui->itemIcon = world().createObject("Icon", &tile->transform())->addComponent<engine::Image>();
    list_ = list;
    tile_ = tile;
    auto* display = popup->addComponent<pondaro::StoreDisplay>();
    display->arrows = world().createObject("Arrows", &popup->transform(), false);
    display->itemLimit =
        world().createObject("Limit", &popup->transform())->addComponent<engine::Text>();
    // The copy hangs under the popup and not under the list, so Tiles does not return it.
    display->mainDisplay =
        world().instantiate(*tile, &popup->transform())->getComponent<pondaro::ItemUIDisplay>();
    return *display;
  }
  // Hands the store the parent and the template for its tiles. Before Popup has run both are null.
  void Bind(StoreControl& store) {
    store.spawnParent = list_;
    store.itemStore = tile_;
  }
  std::vector<pondaro::ItemUIDisplay*> Tiles() {
    std::vector<pondaro::ItemUIDisplay*> out;
    for (engine::Transform* t : list_->transform().children()) {
      // Inactive children are left out, so the result holds just the tiles a player would see, in
      // child order.
      if (t->gameObject().activeSelf())
        out.push_back(t->gameObject().getComponent<pondaro::ItemUIDisplay>());
    }
    return out;
  }

  GameObject* list_ = nullptr;
  GameObject* tile_ = nullptr;
};

// One row of a purchase table: the coins before, the units and price of the offer, then the units
// delivered and the coins left. The price counts per unit in a Spawn store but once for the whole
// offer in an Inventory store.
struct BuyCase {
  std::string what;
  int balance;
  int amount;
  int price;
  int made;
  int left;
};

// A Spawn store checks every unit it would make against the balance before the first one.
TEST_F(StoreTest, ASpawnPurchasePaysForEveryUnitOrForNone) {
  // The row with 89 coins tells the two ways of charging apart. Three units at 30 need 90, so
  // nothing is made and 89 stay; paying unit by unit would make two benches and leave 29.
  const BuyCase cases[] = {
      {"balance equal to the price", 30, 1, 30, 1, 0},
      {"one coin short", 29, 1, 30, 0, 29},
      {"enough for all units", 90, 3, 30, 3, 0},
      {"enough for two of three units", 89, 3, 30, 0, 89},
      {"enough for one of two units", 30, 2, 30, 0, 30},
      {"free", 0, 1, 0, 1, 0},
  };
  Start();
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Benches of the row before would be counted again, so the yard is emptied. The step lets the
    // removal take effect before the next purchase.
    for (GameObject* go : Yard()) world().destroy(go);
    tw.step();
    SetCoins(c.balance);
    StoreControl& store = Store(StoreControl::Selltype::Spawn, {Offer("Bench", c.amount, c.price)});
    store.Sell(store.sellItems[0], {0, 0, 0});
    tw.step();
    EXPECT_EQ(BenchesOnFarm(), c.made);
    EXPECT_EQ(Coins(), c.left);
    EXPECT_GE(Coins(), 0);
    EXPECT_EQ(store.sellCountNow, c.made);
    // Removed so that the next row starts with its own store alone.
    world().destroy(&store.gameObject());
  }
}

TEST_F(StoreTest, AnInventoryPurchaseChargesOnceAndAddsTheItems) {
  // In the first row 5 coins buy all 4 carrots and leave 0. A price per unit would ask for 20 and
  // refuse the purchase.
  const BuyCase cases[] = {
      {"equal", 5, 4, 5, 4, 0}, {"short", 4, 4, 5, 0, 4}, {"free", 0, 2, 0, 2, 0}};
  Start();
  for (const BuyCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetCoins(c.balance);
    // The carrots pile up from row to row, so each row compares the difference and not the total.
    const int before = Owned("Carrot");
    StoreControl& store =
        Store(StoreControl::Selltype::Inventory, {Offer("Carrot", c.amount, c.price)});
    store.Sell(store.sellItems[0], {0, 0, 0});
    EXPECT_EQ(Owned("Carrot") - before, c.made);
    EXPECT_EQ(Coins(), c.left);
  }
}

TEST_F(StoreTest, ABoughtObjectStandsNearTheFarmerWithItsPriceAndSurvivesAKill) {
  Start();
  SetCoins(100);
  StoreControl& store = Store(StoreControl::Selltype::Spawn, {Offer("Bench", 1, 30)});
  store.Sell(store.sellItems[0], {0, 0, 0});
  tw.step();
  ASSERT_EQ(BenchesOnFarm(), 1);
  GameObject* bench = Yard()[0];
  const engine::Vec3 farmer = Farmer().transform().position();
  // The bench may stand up to one unit away; the extra 0.0001 absorbs float rounding.
  EXPECT_LE((bench->transform().position() - farmer).magnitude(), 1.0001f);
  EXPECT_EQ(bench->getComponent<pondaro::DecoClass>()->value, 30) << "its resale base";
  GameObject* hand = Farmer().getComponent<pondaro::PlayerControl>()->HintHand();
  EXPECT_TRUE(hand->activeSelf()) << "the hint hand points at it";
  EXPECT_EQ(hand->transform().parent(), &bench->transform());
  Kill();
  // 100 coins less the price of 30. The yard is read again after the kill, because the bench
  // pointer taken before it belongs to the earlier session.
  EXPECT_EQ(Coins(), 70);
  EXPECT_EQ(BenchesOnFarm(), 1) << "written with the coins";
  EXPECT_EQ(Yard()[0]->getComponent<pondaro::DecoClass>()->value, 30);
}

TEST_F(StoreTest, AnOfferWithoutCurrencyOrWithoutTemplateChargesNothing) {
  Start();
  SetCoins(100);
  SellItem noCurrency = Offer("Bench", 1, 10);
  // An empty reference stands for an offer whose currency is not set. The price of 10 would be
  // affordable, so the balance is not what stops the sale.
  noCurrency.currency = {};
  StoreControl& store = Store(StoreControl::Selltype::Spawn, {noCurrency, Offer("Carrot", 2, 10)});
  store.Sell(store.sellItems[0], {});
  store.Sell(store.sellItems[1], {});  // no template named Carrot
  tw.step();
  EXPECT_EQ(Coins(), 100);
  EXPECT_TRUE(Yard().empty());
  // The Refill store gets an offer with a currency and a template that the Spawn store can sell,
  // so here the refusal comes from the store type.
  StoreControl& refill = Store(StoreControl::Selltype::Refill, {Offer("Bench", 1, 10)});
  refill.Sell(refill.sellItems[0], {});
  EXPECT_EQ(Coins(), 100);
}

TEST_F(StoreTest, TheSoldCountCountsWhatWasBoughtNotTheTiles) {
  Start();
  pondaro::StoreDisplay& display = Popup();
  SetCoins(100);
  StoreControl& store =
      Store(StoreControl::Selltype::Spawn, {Offer("Bench", 1, 10), Offer("Fence", 1, 5)});
  Bind(store);
  store.sellMaxNow = 10;
  store.CallStore();
  tw.step();
  ASSERT_EQ(Tiles().size(), 2u);
  EXPECT_EQ(store.sellCountNow, 0) << "two tiles, nothing bought";
  // The three purchases cost 10 + 10 + 5 = 25 of the 100 coins, so the balance stops none of them.
  store.Sell(store.sellItems[0], {});
  store.Sell(store.sellItems[0], {});
  store.Sell(store.sellItems[1], {});
  tw.step();
  // The step comes first so that the bought objects stand on the farm when CallStore counts again.
  // The fence is not part of the result, which is why three purchases give 2.
  store.CallStore();
  EXPECT_EQ(store.sellCountNow, 2) << "the benches on the farm";
  EXPECT_EQ(display.itemLimit->text(), "2/10");
}

TEST_F(StoreTest, TheListShowsUnlockedOffersInOrderThenOneLockPerLockedOffer) {
  Start();
  pondaro::StoreDisplay& display = Popup();
  StoreControl& store = Store(StoreControl::Selltype::Inventory,
                              {Offer("Carrot", 1, 5), Offer("Grass", 1, 0), Offer("Tomato", 1, 7)});
  Bind(store);
  // Grass, the middle offer, stays locked. The tiles therefore run Carrot, Tomato, lock, and
  // differ from the order of the offers.
  Unlock("Carrot");
  Unlock("Tomato");
  store.CallStore();
  tw.step();
  const auto tiles = Tiles();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0]->itemName->text(), "Carrot");
  EXPECT_EQ(tiles[1]->itemName->text(), "Tomato");
  EXPECT_EQ(tiles[1]->itemPrice->text(), "7");
  EXPECT_TRUE(tiles[2]->itemLock->activeSelf());
  EXPECT_FALSE(tiles[2]->itemName->gameObject().activeSelf());
  // The arrows were created inactive, so it is opening the store that turned them on.
  EXPECT_TRUE(display.arrows->activeSelf());
  EXPECT_EQ(pondaro::GameManager::store.get(), &store);
  // The main display walks the offers in their own order, locked ones included: from Carrot to
  // Grass, then back to Carrot and round to Tomato.
  display.NextItem();
  EXPECT_EQ(display.mainDisplay->itemName->text(), "Grass");
  EXPECT_EQ(display.mainDisplay->itemPrice->text(), "Free");
  display.PrevItem();
  display.PrevItem();
  EXPECT_EQ(display.mainDisplay->itemName->text(), "Tomato") << "wraps to the last";

  // Tapping a tile buys its offer from the current store.
  SetCoins(10);
  // The second tile is Tomato although it is the third offer, so the tile has to remember its own
  // item. The price of 7 leaves 3 of the 10 coins.
  tiles[1]->SellItem();
  EXPECT_EQ(Coins(), 3);
  EXPECT_EQ(Owned("Tomato"), 1);
}

TEST_F(StoreTest, OnlyTheFarmerEnteringOpensAStoreAndOnlyOneWithOffers) {
  Start();
  Popup();
  // This store is not bound to a list, as with no offers it must not get as far as building tiles.
  StoreControl& empty = Store(StoreControl::Selltype::Inventory, {});
  empty.CollisionCheck(&Farmer(), "TrigEnterSell");
  EXPECT_FALSE(pondaro::PopupClass::pops["StorePopup"]->IsOpen());
  StoreControl& seeds = Store(StoreControl::Selltype::Inventory, {Offer("Carrot", 1, 5)});
  Bind(seeds);
  // Each of the two calls has one condition wrong: the right trigger with another object, then the
  // farmer with the exit trigger.
  seeds.CollisionCheck(world().createObject("Duck"), "TrigEnterSell");
  seeds.CollisionCheck(&Farmer(), "TrigExitSell");
  EXPECT_FALSE(pondaro::PopupClass::pops["StorePopup"]->IsOpen());
  seeds.CollisionCheck(&Farmer(), "TrigEnterSell");
  EXPECT_TRUE(pondaro::PopupClass::pops["StorePopup"]->IsOpen());
  EXPECT_EQ(pondaro::GameManager::store.get(), &seeds);
  // The pointer leads into sellItems itself, so it holds only while that vector is not changed. An
  // id that no offer has gives null.
  EXPECT_EQ(seeds.GetSellItem(Item("Carrot")->id), &seeds.sellItems[0]);
  EXPECT_EQ(seeds.GetSellItem(999), nullptr);
}

}  // namespace
}  // namespace placeables_test

namespace placeables_test {
namespace {

// Collection pages, which show the unlocked items of one named collection in a fixed row of slots.
class CollectionTest : public PlaceablesTest {
 protected:
  // A page with `n` slots, each with an "ItemIcon" image and a "Lock" image.
  pondaro::UICollectionDisplay& Page(int n) {
    // The page stays inactive until its slots exist and the container and collection are set,
    // because it gathers its displays and fills them once activated.
    GameObject* page = world().createObject("Collection", nullptr, false);
    GameObject* container = world().createObject("Slots", &page->transform());
    for (int k = 0; k < n; ++k) {
      GameObject* slot = world().createObject("Slot", &container->transform());
      auto* display = slot->addComponent<pondaro::GenericUIDisplay>();
      auto* icon =
          world().createObject("ItemIcon", &slot->transform())->addComponent<engine::Image>();
      auto* lock = world().createObject("Lock", &slot->transform())->addComponent<engine::Image>();
      // The icon comes first and the lock second, and the page switches between the two for each
      // slot.
      display->images = {icon, lock};
    }
    auto* collection = page->addComponent<pondaro::UICollectionDisplay>();
    collection->displayContainer = container;
    collection->collectionNow = "Duck";
    page->setActive(true);
    tw.step();
    return *collection;
  }
  bool Shows(pondaro::UICollectionDisplay& page, size_t slot) {
    // A slot counts as filled only with its icon on and its lock off, so a half-switched slot
    // fails. A slot number past the end throws instead of reading beyond the displays.
    GameObject& go = page.displays.at(slot)->gameObject();
    return go.transform().find("ItemIcon")->gameObject().activeSelf() &&
           !go.transform().find("Lock")->gameObject().activeSelf();
  }
  void Unlock(const std::string& item) {
    pondaro::UserManager::main->GetItem(pondaro::InventoryManager::ReturnItem(item, false))
        ->Unlock();
  }
};

TEST_F(CollectionTest, UnlockedItemsOfTheCollectionFillTheSlotsInInventoryOrder) {
  Start();
  // Unlocked in reverse, so the order on the page cannot come from the order of unlocking.
  Unlock("Duck_3");
  Unlock("Duck_0");
  auto& page = Page(3);
  ASSERT_EQ(page.displays.size(), 3u);
  EXPECT_TRUE(Shows(page, 0));
  EXPECT_TRUE(Shows(page, 1)) << "both unlocked ducks, in inventory order";
  EXPECT_FALSE(Shows(page, 2));

  // With this check on, the unlocked ducks no longer close up. Slot 1 stays locked although two
  // ducks are unlocked, where before it showed the second one.
  page.SetIdCheck(1);
  page.SetDisplays();
  EXPECT_TRUE(Shows(page, 0)) << "slot 0 takes Duck_0";
  EXPECT_FALSE(Shows(page, 1)) << "Duck_3 is not shown in slot 0 or 1";
  // No cow is unlocked, so the slot that showed a duck has to be locked again. SetCollection
  // redraws by itself, without a call to SetDisplays.
  page.SetCollection("Cow");
  EXPECT_FALSE(Shows(page, 0));
}

}  // namespace
}  // namespace placeables_test
