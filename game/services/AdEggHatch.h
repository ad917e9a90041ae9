#pragma once

#include "game/farm/SpawnEgg.h"
#include "game/services/RewardedAdsButton.h"

namespace pondaro {

// Hatches the egg on the same object at once when the ad was watched.
class AdEggHatch : public RewardedAdsButton {
 public:
  engine::Ref<engine::GameObject> _petPopup;  // not used
  engine::Ref<SpawnEgg> spawnEgg;

  template <class V>
  void fields(V& v) {
    RewardedAdsButton::fields(v);
    v("_petPopup", _petPopup);
    v("spawnEgg", spawnEgg);
  }

 protected:
  void onEnable() override;
  void onDisable() override;
  void Reward() override;

 private:
  // An egg that is about to hatch no longer offers the ad.
  void OnBirthReady();
};

}  // namespace pondaro
