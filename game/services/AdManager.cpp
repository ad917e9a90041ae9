#include "game/services/AdManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/services/AdsService.h"
#include "game/services/InitAdManager.h"

namespace pondaro {

engine::Ref<AdManager> AdManager::instance;

void AdManager::awake() {
  if (instance && instance.get() != this) {
    world().destroy(&gameObject());
    return;
  }
  instance = this;
  initAdManager = getComponent<InitAdManager>();
  if (InitAdManager* init = initAdManager.get())
    init->onReady.add(this, &AdManager::InitilizedCompleted);
  // After a scene reload the service is ready already and sends no notice of its own.
  if (engine::AdsService::current().IsInitialized()) InitilizedCompleted();
}

void AdManager::InitilizedCompleted() {
  if (InitAdManager* init = initAdManager.get())
    init->onReady.remove(this, &AdManager::InitilizedCompleted);
  initialized = true;
  // Callbacks may queue again; they run from the next notice.
  std::vector<std::function<void()>> pending = std::move(loadAdsPending);
  loadAdsPending.clear();
  for (const auto& action : pending) {
    if (action) action();
  }
}

void AdManager::CheckInitialization(std::function<void()> action) {
  if (initialized) {
    if (action) action();
  } else {
    loadAdsPending.push_back(std::move(action));
  }
}

void AdManager::onApplicationFocus(bool focused) {
  if (!focused) return;
  if (InitAdManager* init = initAdManager.get()) init->OnReload();
}

ENGINE_REGISTER_COMPONENT(AdManager, "AdManager") {}

}  // namespace pondaro
