#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace pondaro {

class InitAdManager;

// The one ad manager: it queues the ad buttons' load requests until the ads service is ready.
class AdManager : public engine::Component {
 public:
  static engine::Ref<AdManager> instance;

  engine::Ref<InitAdManager> initAdManager;
  bool initialized = false;
  std::vector<std::function<void()>> loadAdsPending;

  template <class V>
  void fields(V&) {}

  bool Initialized() const { return initialized; }
  // Runs the action now when the service is ready, else once it is.
  void CheckInitialization(std::function<void()> action);
  void InitilizedCompleted();

 protected:
  void awake() override;
  void onApplicationFocus(bool focused) override;
};

}  // namespace pondaro
