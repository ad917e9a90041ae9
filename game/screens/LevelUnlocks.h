#pragma once

#include <vector>

#include "engine/content/AssetRef.h"
#include "game/core/ItemObj.h"

namespace pondaro {

// One level of the farmer's level table: the points it needs and what reaching it makes available.
struct LevelUnlocks {
  int levelValue = 0;
  std::vector<engine::AssetRef<ItemObj>> unlockedItems;

  template <class V>
  void fields(V& v) {
    v("levelValue", levelValue);
    v("unlockedItems", unlockedItems);
  }
};

}  // namespace pondaro
