#pragma once

#include <string>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/ICollidable.h"
#include "game/core/SellItem.h"

namespace pondaro {

class StoreDisplay;

// A store: a fixed list of offers bought with a currency item. An Inventory store adds the item
// to the player's items; a Spawn store creates the bought object on the farm next to the farmer.
// The farmer walking into its trigger area opens the store popup on it.
class StoreControl : public engine::Component, public ICollidable {
 public:
  enum class Selltype { Inventory = 0, Spawn = 1, Refill = 2 };

  std::string storeTitle;
  std::string storeName;
  engine::Ref<engine::GameObject> spawnParent;
  std::vector<SellItem> sellItems;
  SellItem itemToSell;
  engine::Ref<StoreDisplay> display;
  Selltype StoreType = Selltype::Inventory;
  int sellCountNow = 0;
  int sellMaxNow = 0;
  int sellMax = 0;
  engine::Ref<engine::GameObject> itemStore;
  int itemAmount = 1;
  bool closePurchase = false;

  template <class V>
  void fields(V& v) {
    v("storeTitle", storeTitle);
    v("storeName", storeName);
    v("spawnParent", spawnParent);
    v("sellItems", sellItems);
    v("display", display);
    v("StoreType", StoreType);
    v("sellMaxNow", sellMaxNow);
    v("sellMax", sellMax);
    v("itemStore", itemStore);
    v("closePurchase", closePurchase);
  }

  engine::GameObject* ItemStore() const { return itemStore.get(); }

  void CollisionCheck(engine::GameObject* obj, const std::string& type) override;
  std::string Tag() override { return gameObject().tag(); }
  std::string Text() override { return gameObject().name(); }
  engine::AssetRef<engine::Sprite> Icon() override { return {}; }
  engine::Transform* GetTransform() override { return &transform(); }

  void CallStore();
  void CheckSellCount();
  void SetStoreDisplay();
  void Sell(const SellItem& itemSelling, engine::Vec3 pos);
  // The first offer of that item id, or null.
  const SellItem* GetSellItem(int id);

 protected:
  void start() override;

 private:
  void SellToInventory(const SellItem& offer, engine::Vec3 pos);
  void SellSpawns(const SellItem& offer, engine::Vec3 pos);
  void SpawnOne(const SellItem& offer, engine::GameObject& prefab, engine::Vec3 pos);
  // How many bought copies of the counted offer are in the farm (or owned, for items).
  int BoughtCount();
};

}  // namespace pondaro

ENGINE_ENUM_NAMES(pondaro::StoreControl::Selltype, "Inventory", "Spawn", "Refill");
