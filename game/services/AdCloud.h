#pragma once

#include "engine/math/Vec3.h"
#include "game/services/RewardedAdsButton.h"

namespace pondaro {

// Rewards a watched ad with clouds that water the plots they drift over ("Cloud") at the farmer.
class AdCloud : public RewardedAdsButton {
 public:
  engine::Vec3 target;
  int value = 1;

  template <class V>
  void fields(V& v) {
    RewardedAdsButton::fields(v);
    v("target", target);
    v("value", value);
  }

 protected:
  void Reward() override;
};

}  // namespace pondaro
