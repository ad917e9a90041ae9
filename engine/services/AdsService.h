#pragma once

#include <memory>
#include <string>

#include "engine/content/EnumNames.h"

namespace engine {

enum class AdsInitializationError {
  UNKNOWN,
  INTERNAL_ERROR,
  INVALID_ARGUMENT,
  AD_BLOCKER_DETECTED
};
enum class AdsLoadError {
  UNKNOWN,
  INITIALIZE_FAILED,
  INTERNAL_ERROR,
  INVALID_ARGUMENT,
  NO_FILL,
  TIMEOUT
};
enum class AdsShowError {
  UNKNOWN,
  NOT_INITIALIZED,
  NOT_READY,
  VIDEO_PLAYER_ERROR,
  INVALID_ARGUMENT,
  NO_CONNECTION,
  ALREADY_SHOWING,
  INTERNAL_ERROR
};
// How a shown ad ended.
enum class AdsShowCompletion { UNKNOWN, SKIPPED, COMPLETED };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AdsInitializationError, "UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT",
                  "AD_BLOCKER_DETECTED");
ENGINE_ENUM_NAMES(engine::AdsLoadError, "UNKNOWN", "INITIALIZE_FAILED", "INTERNAL_ERROR",
                  "INVALID_ARGUMENT", "NO_FILL", "TIMEOUT");
ENGINE_ENUM_NAMES(engine::AdsShowError, "UNKNOWN", "NOT_INITIALIZED", "NOT_READY",
                  "VIDEO_PLAYER_ERROR", "INVALID_ARGUMENT", "NO_CONNECTION", "ALREADY_SHOWING",
                  "INTERNAL_ERROR");
ENGINE_ENUM_NAMES(engine::AdsShowCompletion, "UNKNOWN", "SKIPPED", "COMPLETED");

namespace engine {

// Listener contracts of a rewarded-ads service. Listeners are scene components: a listener that
// is destroyed before its answer arrives is skipped. Answers arrive on the main thread, never
// inside the call that asked.
class AdsInitializationListener {
 public:
  virtual ~AdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

class AdsLoadListener {
 public:
  virtual ~AdsLoadListener() = default;
  virtual void OnAdLoaded(const std::string& adUnitId) = 0;
  virtual void OnAdFailedToLoad(const std::string& adUnitId, AdsLoadError error,
                                const std::string& message) = 0;
};

class AdsShowListener {
 public:
  virtual ~AdsShowListener() = default;
  virtual void OnShowFailure(const std::string& adUnitId, AdsShowError error,
                             const std::string& message) = 0;
  virtual void OnShowStart(const std::string& adUnitId) = 0;
  virtual void OnShowClick(const std::string& adUnitId) = 0;
  virtual void OnShowComplete(const std::string& adUnitId, AdsShowCompletion state) = 0;
};

// A rewarded-ads service: initialise once, load a unit, show a loaded unit.
class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual void Initialize(const std::string& gameId, bool testMode,
                          AdsInitializationListener* listener) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Load(const std::string& adUnitId, AdsLoadListener* listener) = 0;
  virtual void Show(const std::string& adUnitId, AdsShowListener* listener) = 0;

  // The process-wide service (the simulated one unless another was set). It outlives scene
  // changes, as a platform service does.
  static AdsService& current();
  static void setCurrent(std::shared_ptr<AdsService> service);
};

}  // namespace engine
