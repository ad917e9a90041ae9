#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Definition.h"
#include "game/core/ItemObj.h"

namespace pondaro {

// The authored order of the inventory, kept in one asset so that every scene numbers the items
// the same way (an item's id is its place in this order).
class InventoryList : public engine::Definition<InventoryList> {
 public:
  std::vector<engine::AssetRef<ItemObj>> items;

  template <class V>
  void fields(V& v) {
    v("items", items);
  }
};

}  // namespace pondaro
