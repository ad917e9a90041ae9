#pragma once

#include "engine/scene/Component.h"

namespace engine {

class SimulatedAds;

// Gives the simulated ads service its frames. It lives on a persistent object, so timers and a
// running ad outlive scene changes.
class SimulatedAdsDriver : public Component {
 public:
  SimulatedAds* service = nullptr;

 protected:
  void update() override;
};

}  // namespace engine
