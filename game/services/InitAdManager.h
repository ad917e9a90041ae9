#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/services/AdsService.h"

namespace pondaro {

// Starts the rewarded-ads service once and tells when it is ready.
class InitAdManager : public engine::Component, public engine::AdsInitializationListener {
 public:
  // The game identifier the ads service issued (a setting) and its test mode.
  static std::string storeId;
  static bool testmode;

  // Raised when initialisation completes.
  engine::Event<> onReady;

  InitAdManager() = default;
  InitAdManager(const InitAdManager& other) : engine::Component(other) {}

  template <class V>
  void fields(V&) {}

  void OnReload();
  void OnInitializationComplete() override;
  void OnInitializationFailed(engine::AdsInitializationError error,
                              const std::string& message) override;

 protected:
  void awake() override { OnReload(); }
};

}  // namespace pondaro
