#pragma once

#include "game/services/RewardedAdsButton.h"

namespace pondaro {

// A new pick in the pet popup when the ad was watched.
class AdReroll : public RewardedAdsButton {
 public:
  // The pet popup's object.
  engine::Ref<engine::GameObject> _petPopup;

  template <class V>
  void fields(V& v) {
    RewardedAdsButton::fields(v);
    v("_petPopup", _petPopup);
  }

 protected:
  void Reward() override;
};

}  // namespace pondaro
