/*
 * Binds the process-wide ads accessors to one ServiceSlot, which builds a SimulatedAds on first
 * use if none was set.
 */
#include "engine/services/AdsService.h"

#include "engine/services/ServiceSlot.h"
#include "engine/services/SimulatedAds.h"

namespace engine {
AdsService& AdsService::current() { return ServiceSlot<AdsService, SimulatedAds>::get(); }

void AdsService::setCurrent(std::shared_ptr<AdsService> service) {
  ServiceSlot<AdsService, SimulatedAds>::set(std::move(service));
}

}  // namespace engine
