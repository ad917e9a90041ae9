/*
 * Starts the ads service from awake and relays its answer: success raises onReady, failure is only
 * logged.
 */
#include "game/services/InitAdManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"

namespace pondaro {

std::string InitAdManager::storeId = "5081641";
bool InitAdManager::testmode = false;

void InitAdManager::OnReload() {
  engine::AdsService& ads = engine::AdsService::current();
  // The service may already be running when a scene loads again, so Initialize is skipped then;
  // onReady is not raised on that path.
  if (!ads.IsInitialized()) ads.Initialize(storeId, testmode, this);
}

void InitAdManager::OnInitializationComplete() {
  engine::log::info("Ads initialization complete.");
  onReady.raise();
}

void InitAdManager::OnInitializationFailed(engine::AdsInitializationError error,
                                           const std::string& message) {
  engine::log::warning("Ads initialization failed: " + std::string(engine::enumName(error)) +
                       " - " + message);
}

ENGINE_REGISTER_COMPONENT(InitAdManager, "InitAdManager") {}

}  // namespace pondaro
