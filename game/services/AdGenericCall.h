#pragma once

#include "game/services/RewardedAdsButton.h"

namespace pondaro {

// Runs its authored calls when the ad was watched.
class AdGenericCall : public RewardedAdsButton {
 protected:
  void Reward() override { callEvent.invoke(); }
};

}  // namespace pondaro
