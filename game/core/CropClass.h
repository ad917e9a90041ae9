#pragma once

#include <memory>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Definition.h"
#include "engine/render/Sprite.h"
#include "game/core/ItemObj.h"

namespace pondaro {

// A plant: its seed and one sprite per growth stage. Crops are numbered by their place in the
// loaded list.
class CropClass : public engine::Definition<CropClass> {
 public:
  int id = 0;
  // Plants this crop; a harvest yields it.
  engine::AssetRef<ItemObj> seedItem;
  std::vector<engine::AssetRef<engine::Sprite>> cropSprites;
  std::vector<engine::AssetRef<engine::Sprite>> harvestSprites;
  std::vector<engine::AssetRef<ItemObj>> seeds;
  int pullResistance = 0;

  // The loaded crop list, shared with the crop plots.
  static std::vector<std::shared_ptr<CropClass>> cropTypes;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("seedItem", seedItem);
    v("cropSprites", cropSprites);
    v("harvestSprites", harvestSprites);
    v("seeds", seeds);
    v("pullResistance", pullResistance);
  }
};

}  // namespace pondaro
