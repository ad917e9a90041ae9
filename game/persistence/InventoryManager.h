#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/core/ItemObj.h"
#include "game/persistence/InventoryList.h"

namespace pondaro {

// The catalogue of every item definition: numbers them (an item's id is its index here), finds
// them by name or number, and keeps their counts and lock flags in "inventory.inv".
class InventoryManager : public engine::Component {
 public:
  static engine::Ref<InventoryManager> main;
  static constexpr const char* kFileName = "inventory.inv";

  // Authored entries first, then the items found only in the resource folder "Items".
  std::vector<engine::AssetRef<ItemObj>> inventory;
  // An authored order shared by scenes; its items follow the entries of `inventory`.
  engine::AssetRef<InventoryList> inventoryList;

  template <class V>
  void fields(V& v) {
    v("inventory", inventory);
    v("inventoryList", inventoryList);
  }

  // The first item whose name equals `name` (or contains it); none raises the text refresh.
  static ItemObj* ReturnItem(const std::string& name, bool contains);
  static ItemObj* ReturnItemID(int id);
  void SaveItems();
  void UpdateItemAmount(ItemObj* item, int value);
  // A plain copy of a template (no naming, no reuse of drops).
  engine::GameObject* SpawnObj(const engine::GameObject* prefab, engine::Transform* parent,
                               engine::Vec3 position);

 protected:
  void awake() override;
  void start() override;

 private:
  void Append(const std::shared_ptr<ItemObj>& item);
  void CompleteAndNumber();
  void ApplyFile();
  std::vector<ItemObj*> Items() const;
};

}  // namespace pondaro
