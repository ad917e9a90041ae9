#pragma once

#include "game/services/AdSpawnReward.h"

namespace pondaro {

// Rewards a watched ad with a shower of droppings that fertilizes the plots ("PoopAd").
class AdPoop : public AdSpawnReward {
 protected:
  std::string TemplateName() const override { return "PoopAd"; }
};

}  // namespace pondaro
