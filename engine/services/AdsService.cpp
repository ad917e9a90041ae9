#include "engine/services/AdsService.h"

#include "engine/services/SimulatedAds.h"

namespace engine {
namespace {
std::shared_ptr<AdsService>& slot() {
  static std::shared_ptr<AdsService> service;
  return service;
}
}  // namespace

AdsService& AdsService::current() {
  if (!slot()) slot() = std::make_shared<SimulatedAds>();
  return *slot();
}

void AdsService::setCurrent(std::shared_ptr<AdsService> service) { slot() = std::move(service); }

}  // namespace engine
