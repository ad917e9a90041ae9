#pragma once

#include "game/services/AdSpawnReward.h"

namespace pondaro {

// Rewards a watched ad with clouds that water the plots they drift over ("Cloud").
class AdCloud : public AdSpawnReward {
 protected:
  std::string TemplateName() const override { return "Cloud"; }
};

}  // namespace pondaro
