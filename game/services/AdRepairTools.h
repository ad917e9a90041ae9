#pragma once

#include "game/screens/ToolSelector.h"
#include "game/services/RewardedAdsButton.h"

namespace pondaro {

// Repairs the tool in hand when the ad was watched.
class AdRepairTools : public RewardedAdsButton {
 public:
  engine::Ref<ToolSelector> _toolSelector;

  template <class V>
  void fields(V& v) {
    RewardedAdsButton::fields(v);
    v("_toolSelector", _toolSelector);
  }

 protected:
  void Reward() override;
};

}  // namespace pondaro
