#pragma once

#include <string>

#include "engine/math/Vec3.h"
#include "game/services/RewardedAdsButton.h"

namespace pondaro {

// An ad button whose reward is `value` objects of a template created at the farmer; the button
// hides itself afterwards.
class AdSpawnReward : public RewardedAdsButton {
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
  virtual std::string TemplateName() const = 0;
  void Reward() override;
};

}  // namespace pondaro
