#pragma once

#include "game/farm/AreaDeco.h"

namespace pondaro {

class ItemObj;

// Holds seeds the farmer fills it with and plants one plowed plot of its area per step until it
// is empty. Its record is [value, x * 100, y * 100, amount, seed id, areaDir, flip].
class SeedBagControl : public AreaDeco {
 public:
  ItemObj* seeds = nullptr;

  template <class V>
  void fields(V& v) {
    AreaDeco::fields(v);
  }

  // The grass item cannot be planted from a bag.
  static constexpr int kGrassId = 1;
  static constexpr float kSignFade = 0.5f;

  void Interaction(engine::GameObject* obj) override;
  void CheckCrops() override;
  void SetDisplay() override;
  StoreDataClass ReturnData() override;
  void SetData(const StoreDataClass& storeData) override;

 protected:
  void FirstActive() override;
  void update() override;
};

}  // namespace pondaro
