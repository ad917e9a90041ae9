#pragma once

#include "engine/math/Vec3.h"
#include "game/services/RewardedAdsButton.h"

namespace pondaro {

// Rewards a watched ad with a shower of droppings that fertilizes the plots ("PoopAd") at the
// farmer.
class AdPoop : public RewardedAdsButton {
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
