/*
 * Runs a store from the farmer's arrival to the paid purchase. CollisionCheck leads to CallStore,
 * which publishes this store in GameManager::store and opens the popup. Sell checks the wallet,
 * then branches on StoreType: SellToInventory credits an item, while SellSpawns has SpawnOne
 * create farm objects. Both charge the currency item through UserManager and ask the event hub to
 * save. They rely on Sell having found the user and the wallet entry, so they must be reached
 * through it.
 */
#include "game/screens/StoreControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/core/AudioPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/core/PlayerControl.h"
#include "game/core/SelectableClass.h"
#include "game/farm/DecoClass.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/StoreObjControl.h"
#include "game/persistence/UserManager.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"
#include "game/screens/StoreDisplay.h"

namespace pondaro {

namespace {

void PayEffects(const SellItem& offer, engine::Vec3 pos) {
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("Coins");
  if (ParticleManager* particles = ParticleManager::main.get()) {
    particles->Emit("CoinSplash", {pos.x, pos.y, 0}, offer.price);
  }
}

void SaveFarmAndWallet() {
  // The wallet is written at once; the farm and the inventory follow in the same step.
  if (EventManager* hub = EventManager::main.get()) hub->SaveData();
}

}  // namespace

void StoreControl::start() {
  // itemToSell is the offer that BoughtCount counts; start fixes it to the first one, so
  // sellCountNow does not follow the other offers.
  itemAmount = 1;
  if (!sellItems.empty()) itemToSell = sellItems.front();
  CheckSellCount();
}

void StoreControl::CollisionCheck(engine::GameObject* obj, const std::string& type) {
  if (type != "TrigEnterSell" || obj == nullptr) return;
  if (obj->getComponent<FarmerControl>() != nullptr) CallStore();
}

void StoreControl::CallStore() {
  CheckSellCount();
  if (sellItems.empty()) return;
  // The store is published before the popup opens, because a StoreDisplay without a store of its
  // own reads GameManager::store when it is enabled.
  GameManager::store = this;
  MenuManager::MenuCall("StorePopup", "Enter");
}

// For stores other than Spawn the count is the owned amount. A Spawn store counts farm objects
// instead: active children of the holders in objDatas whose name equals the item's, so hidden or
// renamed objects drop out.
int StoreControl::BoughtCount() {
  const ItemObj* item = itemToSell.item.get();
  if (item == nullptr) return 0;
  if (StoreType != Selltype::Spawn) {
    UserManager* user = UserManager::main.get();
    const UserManager::Item* owned = user ? user->GetItem(item) : nullptr;
    return owned ? owned->amount : 0;
  }
  int count = 0;
  const FarmManager* farm = FarmManager::main.get();
  if (farm == nullptr) return 0;
  for (const auto& holder : farm->objDatas) {
    if (!holder) continue;
    for (const engine::Transform* child : holder->transform().children()) {
      const engine::GameObject& obj = child->gameObject();
      if (obj.activeSelf() && obj.name() == item->name()) ++count;
    }
  }
  return count;
}

void StoreControl::CheckSellCount() { sellCountNow = BoughtCount(); }

void StoreControl::SetStoreDisplay() {
  StoreDisplay* shown = display.get();
  if (shown == nullptr) return;
  shown->store = this;
  shown->SetStore();
}

const SellItem* StoreControl::GetSellItem(int id) {
  engine::log::info("sellitems length: " + std::to_string(sellItems.size()));
  for (const SellItem& offer : sellItems) {
    const ItemObj* item = offer.item.get();
    // The -1 is there for the log; the null check below keeps a search for id -1 from matching an
    // offer without an item.
    const int offered = item ? item->id : -1;
    engine::log::warning(std::to_string(id) + " ==? " + std::to_string(offered));
    if (item != nullptr && offered == id) return &offer;
  }
  return nullptr;
}

void StoreControl::Sell(const SellItem& itemSelling, engine::Vec3 pos) {
  engine::log::info("SellItem " + storeName);
  UserManager* user = UserManager::main.get();
  if (!itemSelling.currency || user == nullptr) return;
  const UserManager::Item* wallet = user->GetItem(itemSelling.currency.get());
  if (wallet == nullptr || wallet->amount < itemSelling.price) return;
  switch (StoreType) {
    case Selltype::Inventory:
      SellToInventory(itemSelling, pos);
      break;
    case Selltype::Spawn:
      SellSpawns(itemSelling, pos);
      break;
    case Selltype::Refill:
      break;
  }
  // Raised after the switch so that displays hooked to onUpdatetxt, such as StoreDisplay, read the
  // state left by the purchase.
  if (EventManager* hub = EventManager::main.get()) hub->Updatetxt();
}

void StoreControl::SellToInventory(const SellItem& offer, engine::Vec3 pos) {
  UserManager& user = *UserManager::main;
  PayEffects(offer, pos);
  // The price is charged per itemAmount and the item credited by offer.amount: with itemAmount 1,
  // price 20 and amount 5, the wallet loses 20 and the player gains 5.
  user.UpdateItem(offer.currency.get(), -(itemAmount * offer.price));
  user.UpdateItem(offer.item.get(), offer.amount);
  // The amount is 0 because the item was credited just above; SeedSelector::SeedUpdate passes its
  // amount on to UpdateItem, so offer.amount here would count twice.
  if (EventManager* hub = EventManager::main.get()) hub->AddToInventory(offer.item.get(), 0);
  SaveFarmAndWallet();
}

void StoreControl::SellSpawns(const SellItem& offer, engine::Vec3 pos) {
  const ItemObj* item = offer.item.get();
  GameManager* manager = GameManager::main.get();
  if (item == nullptr || manager == nullptr) return;
  engine::log::info("SellItem " + item->name() + " " + storeName);
  engine::GameObject* prefab = manager->GetSpawn(item->name());
  // Every unit is paid for before the first one is made, so the balance never goes below 0.
  const int units = prefab != nullptr ? std::max(offer.amount, 0) : 0;
  const UserManager::Item* wallet = UserManager::main->GetItem(offer.currency.get());
  // Sell checked for a single price, this covers the batch: three units at price 40 with
  // itemAmount 1 need 120, so a wallet of 100 gets past Sell but makes nothing here.
  if (units == 0 || wallet->amount < units * itemAmount * offer.price) return;
  for (int k = 0; k < units; ++k) SpawnOne(offer, *prefab, pos);
  // Recounted rather than stepped, so that another offer's purchase does not inflate the count.
  CheckSellCount();
  SaveFarmAndWallet();
}

void StoreControl::SpawnOne(const SellItem& offer, engine::GameObject& prefab, engine::Vec3 pos) {
  GameManager& manager = *GameManager::main;
  PayEffects(offer, pos);
  const PlayerControl* farmer = GameManager::farmer.get();
  const engine::Vec3 near = farmer ? farmer->transform().position() : engine::Vec3();
  // The offset has length 1 but its z is dropped below, so the object is placed at most 1 unit
  // from the farmer in x and y.
  const engine::Vec3 offset = engine::random().onUnitSphere();
  const FarmManager* farm = FarmManager::main.get();
  engine::GameObject* made = manager.SpawnObj(&prefab, farm ? farm->spawnField() : nullptr,
                                              {near.x + offset.x, near.y + offset.y, 0});
  UserManager::main->UpdateItem(offer.currency.get(), -(itemAmount * offer.price));
  if (made == nullptr) return;
  if (auto* deco = made->getComponent<DecoClass>()) deco->value = offer.price;
  if (StoreDisplay* shown = display.get(); closePurchase && shown != nullptr) {
    if (PopupClass* popup = shown->menu.get()) popup->OffMenu();
  }
  if (auto* selectable = made->getComponent<SelectableClass>()) selectable->SetHintHand();
}

ENGINE_REGISTER_COMPONENT(StoreControl, "StoreControl") {
  b.op("CallStore", &StoreControl::CallStore);
  b.op("CheckSellCount", &StoreControl::CheckSellCount);
  b.op("SetStoreDisplay", &StoreControl::SetStoreDisplay);
}

}  // namespace pondaro
