/*
 * Fills the store popup from a StoreControl and steps through its offers one at a time. start and
 * onEnable both pick a store through TakeStore and rebuild the tiles through SetStore, while
 * UpdateInfo refreshes the texts alone when the hub raises onUpdatetxt. SetStore also writes the
 * chosen store back to GameManager::store, so that both refer to the same one.
 */
#include "game/screens/StoreDisplay.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/ItemUIDisplay.h"
#include "game/screens/StoreControl.h"

namespace pondaro {

// Kept before TakeStore first overwrites store; otherwise a display without a store of its own
// would hold on to the first one it showed.
void StoreDisplay::awake() { authored_ = store; }

void StoreDisplay::TakeStore() { store = authored_ ? authored_ : GameManager::store; }

void StoreDisplay::start() {
  itemId = 0;
  if (EventManager* hub = EventManager::main.get()) {
    hub->onUpdatetxt.add(this, &StoreDisplay::UpdateInfo);
  }
  TakeStore();
  SetStore();
}

void StoreDisplay::onDestroy() {
  if (EventManager* hub = EventManager::main.get()) {
    hub->onUpdatetxt.remove(this, &StoreDisplay::UpdateInfo);
  }
}

void StoreDisplay::onEnable() {
  TakeStore();
  if (store) SetStore();
}

void StoreDisplay::ClearTiles(engine::Transform& parent) {
  for (engine::Transform* child : parent.children()) {
    // Tiles are switched off first so that they stop showing even if the object outlives the
    // destroy call.
    child->gameObject().setActive(false);
    world().destroy(&child->gameObject());
  }
}

ItemUIDisplay* StoreDisplay::NewTile(StoreControl& shop, engine::Transform& parent) {
  const engine::GameObject* tile = shop.ItemStore();
  if (tile == nullptr) return nullptr;
  engine::GameObject* made = world().instantiate(*tile, &parent);
  // The tile stays hidden until SetStore has filled or locked it.
  made->setActive(false);
  return made->getComponent<ItemUIDisplay>();
}

void StoreDisplay::SetStore() {
  if (!store) store = GameManager::store;
  GameManager::store = store;
  StoreControl* shop = store.get();
  engine::GameObject* parentObj = shop ? shop->spawnParent.get() : nullptr;
  if (parentObj != nullptr) ClearTiles(parentObj->transform());
  if (shop == nullptr) return;
  UpdateInfo();
  if (parentObj == nullptr) return;
  engine::Transform& parent = parentObj->transform();
  UserManager* user = UserManager::main.get();
  size_t unlocked = 0;
  for (const SellItem& offer : shop->sellItems) {
    ItemUIDisplay* tile = NewTile(*shop, parent);
    if (tile == nullptr) continue;
    const UserManager::Item* owned = user ? user->GetItem(offer.item.get()) : nullptr;
    // An offer with no entry in the player's items counts as locked.
    if (owned == nullptr || !owned->isUnlock) continue;
    tile->Unlock();
    tile->SetDisplay(offer);
    tile->gameObject().setActive(true);
    ++unlocked;
  }
  engine::log::info("count " + std::to_string(shop->sellItems.size()) + "-" +
                    std::to_string(parent.childCount()));
  // Locked placeholders follow the unlocked tiles, whatever their place in sellItems: with 5
  // offers of which 2 are unlocked, k runs from 2 to 4 and adds 3.
  for (size_t k = unlocked; k < shop->sellItems.size(); ++k) {
    if (ItemUIDisplay* tile = NewTile(*shop, parent)) {
      tile->Lock();
      tile->gameObject().setActive(true);
    }
  }
  ShowMain();
}

void StoreDisplay::UpdateInfo() {
  const StoreControl* shop = store.get();
  if (shop == nullptr) return;
  if (engine::Text* title = storeTitle.get()) title->setText(shop->storeTitle);
  if (engine::Text* limit = itemLimit.get()) {
    limit->setText(std::to_string(shop->sellCountNow) + "/" + std::to_string(shop->sellMaxNow));
  }
  if (engine::GameObject* pair = arrows.get(); pair && shop->sellItems.size() > 1) {
    pair->setActive(true);
  }
}

void StoreDisplay::ShowMain() {
  const StoreControl* shop = store.get();
  if (shop == nullptr || shop->sellItems.empty()) return;
  // itemId outlives a change of store, so it is brought back into range: index 4 in a store with 3
  // offers becomes 0.
  if (itemId < 0 || static_cast<size_t>(itemId) >= shop->sellItems.size()) itemId = 0;
  SetDisplay(mainDisplay.get(), &shop->sellItems[static_cast<size_t>(itemId)]);
}

void StoreDisplay::NextItem() {
  const StoreControl* shop = store.get();
  if (shop == nullptr || shop->sellItems.empty()) return;
  ++itemId;
  if (static_cast<size_t>(itemId) >= shop->sellItems.size()) itemId = 0;
  ShowMain();
}

void StoreDisplay::PrevItem() {
  const StoreControl* shop = store.get();
  if (shop == nullptr || shop->sellItems.empty()) return;
  --itemId;
  // itemId is signed so that stepping back from 0 can reach -1 before it wraps; with 3 offers it
  // becomes 2.
  if (itemId < 0) itemId = static_cast<int>(shop->sellItems.size()) - 1;
  ShowMain();
}

void StoreDisplay::SetDisplay(ItemUIDisplay* itemDisplay, const SellItem* newSellItem) {
  if (itemDisplay != nullptr && newSellItem != nullptr) itemDisplay->SetDisplay(*newSellItem);
}

ENGINE_REGISTER_COMPONENT(StoreDisplay, "StoreDisplay") {
  b.op("SetStore", &StoreDisplay::SetStore);
  b.op("UpdateInfo", &StoreDisplay::UpdateInfo);
  b.op("NextItem", &StoreDisplay::NextItem);
  b.op("PrevItem", &StoreDisplay::PrevItem);
}

}  // namespace pondaro
