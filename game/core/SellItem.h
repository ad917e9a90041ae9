#pragma once

#include "engine/content/AssetRef.h"
#include "game/core/ItemObj.h"

namespace pondaro {

// A store offer: `amount` units of `item` for `price` units of `currency`.
struct SellItem {
  engine::AssetRef<ItemObj> item;
  int amount = 0;
  int price = 0;
  engine::AssetRef<ItemObj> currency;

  template <class V>
  void fields(V& v) {
    v("item", item);
    v("amount", amount);
    v("price", price);
    v("currency", currency);
  }
};

}  // namespace pondaro
