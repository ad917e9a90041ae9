/*
 * Sells and applies one wardrobe look. SetVisualConfigList builds the offer from the look's item
 * and the store's currency, then shows the tile as locked, for sale or owned. A tap goes through
 * SellItem, which buys the look if the player's record holds none and then puts it on and saves
 * it. The purchase itself is left to the base class.
 */
#include "game/screens/ItemDressUIDisplay.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/core/AudioPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/StoreControl.h"
#include "game/screens/VisualStore.h"

namespace pondaro {

namespace {

void Sound(const std::string& name) {
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play(name);
}

// A record can exist with an amount of 0, so a non-null result does not by itself mean the player
// has the item.
UserManager::Item* Owned(const ItemObj* item) {
  UserManager* user = UserManager::main.get();
  return user != nullptr && item != nullptr ? user->GetItem(item) : nullptr;
}

}  // namespace

bool ItemDressUIDisplay::Unlocked() const {
  const UserManager::Item* owned = Owned(displayItem.item.get());
  const VisualStore* store = visualStore.get();
  return (owned != nullptr && owned->isUnlock) || (store != nullptr && store->AllUnlock());
}

void ItemDressUIDisplay::SetVisualConfigList(VisualStore* store,
                                             const engine::AssetRef<VisualConfigList>& look) {
  visualStore = store;
  visualConfigList = look;
  const ItemObj* item = look ? look->item.get() : nullptr;
  // Filled before Unlocked is called, because that reads the item from `displayItem`.
  displayItem.item = look ? look->item : engine::AssetRef<ItemObj>();
  displayItem.amount = store ? store->sellitem.amount : 0;
  displayItem.price = item ? item->value : 0;
  displayItem.currency = store ? store->sellitem.currency : engine::AssetRef<ItemObj>();
  engine::GameObject* group = PriceGroup();
  if (Unlocked()) {
    const UserManager::Item* owned = Owned(item);
    // A look priced 30 shows its price while the player holds 0 of it; once he holds 1, or if the
    // price is 0, the group is hidden.
    const bool forSale = (owned == nullptr || owned->amount <= 0) && displayItem.price != 0;
    if (group != nullptr) group->setActive(forSale);
    return;
  }
  if (engine::GameObject* lock = itemLock.get()) lock->setActive(true);
  if (group != nullptr) group->setActive(false);
  Show(itemIcon.get(), false);
}

bool ItemDressUIDisplay::Buy() {
  const UserManager::Item* wallet = Owned(displayItem.currency.get());
  // A wallet equal to the price is enough. A missing currency record counts as insufficient.
  if (wallet == nullptr || wallet->amount < displayItem.price) {
    engine::log::info("Insufficient currency ");
    Sound("Tap_Wrong");
    return false;
  }
  engine::log::info("Debería comprarse ");
  Sound("Coins");
  // Bought through the wardrobe's own Inventory store, whichever store was open before.
  if (VisualStore* store = visualStore.get(); store != nullptr && store->Store() != nullptr) {
    // The base SellItem sells through this global store, so it must be set before that call; it
    // stays set afterwards.
    GameManager::store = store->Store();
  }
  // The qualified call runs the base version; an unqualified one would re-enter this class's
  // override.
  ItemUIDisplay::SellItem();
  // The base call returns nothing, so success is read from the player's record.
  const UserManager::Item* owned = Owned(displayItem.item.get());
  if (owned == nullptr || owned->amount <= 0) return false;
  if (engine::GameObject* group = PriceGroup()) group->setActive(false);
  return true;
}

void ItemDressUIDisplay::PutOn() {
  VisualStore* store = visualStore.get();
  const VisualConfigList* look = visualConfigList.get();
  if (store == nullptr || look == nullptr) return;
  store->DrawOnHolders(*look);
  MultiVisualConfig* kept = store->SavedHolder();
  UserManager* user = UserManager::main.get();
  if (kept == nullptr || user == nullptr) return;
  // The look must be added before the ids are read, or the saved set would lack it.
  kept->AddConfigData(visualConfigList);
  user->UserData().SetCosmeticsIds(kept->GetCurrentVisualIds());
  user->SaveData();
}

void ItemDressUIDisplay::SellItem() {
  if (!Unlocked()) return;
  Sound("Tap_Good");
  const ItemObj* item = displayItem.item.get();
  engine::log::info(std::to_string(item ? item->id : -1));
  const UserManager::Item* owned = Owned(item);
  // Only a record with amount 0 leads to a purchase, and a failed one leaves the farmer's look
  // unchanged.
  if (owned != nullptr && owned->amount == 0 && !Buy()) return;
  PutOn();
}

ENGINE_REGISTER_COMPONENT(ItemDressUIDisplay, "ItemDressUIDisplay") {
  b.op("SellItem", &ItemDressUIDisplay::SellItem);
  b.op("Lock", &ItemDressUIDisplay::Lock);
  b.op("Unlock", &ItemDressUIDisplay::Unlock);
}

}  // namespace pondaro
