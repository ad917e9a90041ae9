#pragma once

#include "game/farm/AreaDeco.h"

namespace pondaro {

// Turns collected droppings into fertiliser charges (its stock) and spends one per step on a
// planted plot of its working area.
class PoopBoxControl : public AreaDeco {
 public:
  int count = 0;
  int exchangeRequired = 3;
  int exchangeReward = 15;

  template <class V>
  void fields(V& v) {
    AreaDeco::fields(v);
    v("count", count);
    v("exchangeRequired", exchangeRequired);
    v("exchangeReward", exchangeReward);
  }

  // Alpha lost per second by the area while not edited.
  static constexpr float kAreaFade = 0.35f;

  void AddPoop();
  void CheckCrops() override;
  void Flip() override { TurnArea(1); }

 protected:
  void FirstActive() override;
  void update() override;
};

}  // namespace pondaro
