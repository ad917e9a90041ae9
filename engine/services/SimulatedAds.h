#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/services/AdsService.h"

namespace engine {

class GameObject;
class SimulatedAdView;

// A rewarded-ads service that runs on the desktop: initialising and loading answer after a short
// delay; showing opens a full-screen view that counts the ad down and has a close button (a skip).
// The outcome can be fixed for scripted runs. Its timers run on unscaled time through a persistent
// driver object in the current world.
class SimulatedAds : public AdsService {
 public:
  // Interactive: the ad completes when the countdown ends, the close button skips it.
  enum class Outcome { Interactive, Complete, Skip, Fail, FailLoad };

  static constexpr float kInitializeDelay = 0.3f;
  static constexpr float kLoadDelay = 0.5f;
  static constexpr float kAdSeconds = 5.0f;
  // A fixed skip closes the ad this long after it started.
  static constexpr float kSkipAfter = 1.0f;

  // "complete", "skip", "fail"; anything else is the interactive ad.
  static Outcome outcomeFromName(const std::string& name);

  void setOutcome(Outcome outcome) { outcome_ = outcome; }
  Outcome outcome() const { return outcome_; }
  // The template of the full-screen view; it holds a Text named "Countdown" and a Button named
  // "Close". Without one the ad runs unseen.
  void setViewTemplate(std::string path) { viewTemplate_ = std::move(path); }

  void Initialize(const std::string& gameId, bool testMode,
                  AdsInitializationListener* listener) override;
  bool IsInitialized() const override { return initialized_; }
  void Load(const std::string& adUnitId, AdsLoadListener* listener) override;
  void Show(const std::string& adUnitId, AdsShowListener* listener) override;

  bool showing() const { return showing_; }
  // Ends the running ad as the close button does.
  void closeAd();
  // Advances the timers; the driver calls it every frame.
  void tick(float unscaledDelta);

 private:
  struct Pending {
    float due = 0;
    std::function<void()> answer;
  };
  void later(float delay, std::function<void()> answer);
  void ensureDriver();
  void openView();
  void showCountdown();
  void finishAd(AdsShowCompletion state);

  Outcome outcome_ = Outcome::Interactive;
  std::string viewTemplate_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::vector<Ref<AdsInitializationListener>> initWaiters_;
  std::vector<std::string> loaded_;
  std::vector<Pending> pending_;
  float now_ = 0;
  // The running ad.
  bool showing_ = false;
  std::string showUnit_;
  Ref<AdsShowListener> showListener_;
  float adLeft_ = 0;
  float adElapsed_ = 0;
  Ref<GameObject> view_;
  Ref<GameObject> driver_;
};

}  // namespace engine
