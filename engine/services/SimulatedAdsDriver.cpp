/*
 * Hands the frame's unscaled time step to the ads service, if one is set.
 */
#include "engine/services/SimulatedAdsDriver.h"

#include "engine/runtime/Time.h"
#include "engine/services/SimulatedAds.h"

namespace engine {

void SimulatedAdsDriver::update() {
  if (service != nullptr) service->tick(Time::unscaledDeltaTime());
}

}  // namespace engine
