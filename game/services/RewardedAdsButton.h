#pragma once

#include <string>
#include <string_view>

#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/services/AdsService.h"
#include "engine/ui/Button.h"

namespace pondaro {

// A button that shows a rewarded ad: it loads its unit, shows it when tapped and grants the
// subclass's reward when the ad of its own unit completed, then loads the next one. A skipped or
// failed ad gives nothing and loads again; a failed load is retried after a growing pause.
class RewardedAdsButton : public engine::Component,
                          public engine::AdsLoadListener,
                          public engine::AdsShowListener {
 public:
  static constexpr float kFirstRetry = 1.0f;
  static constexpr float kMaxRetry = 60.0f;

  engine::Ref<engine::Button> _showAdButton;
  std::string _androidAdUnitId = "Rewarded_Android";
  std::string _iOSAdUnitId = "Rewarded_iOS";
  std::string _adUnitId;
  bool adReady = false;
  engine::CallList callEvent;

  template <class V>
  void fields(V& v) {
    v("_showAdButton", _showAdButton);
    v("_androidAdUnitId", _androidAdUnitId);
    v("_iOSAdUnitId", _iOSAdUnitId);
    v("callEvent", callEvent);
  }

  virtual void LoadAd();
  virtual void ShowAd();
  void OnAdLoaded(const std::string& adUnitId) override;
  void OnAdFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error,
                        const std::string& message) override;
  void OnShowFailure(const std::string& adUnitId, engine::AdsShowError error,
                     const std::string& message) override;
  void OnShowStart(const std::string&) override {}
  void OnShowClick(const std::string&) override {}
  void OnShowComplete(const std::string& adUnitId, engine::AdsShowCompletion state) override;

  // The pause before the next load after `failures` failed loads in a row.
  static float RetryDelay(int failures);

 protected:
  void awake() override;
  void onEnable() override;
  void start() override;

  // What a completed ad gives.
  virtual void Reward() {}
  // Sends "AdShowed" named after the button's class.
  void ReportShown() const;
  // Creates `count` objects from the template at the farmer's position, under its parent.
  static void SpawnAtFarmer(const std::string& templateName, int count);
  // Runs an operation by name on the component of that type on the object (when both exist).
  static void CallOnObject(engine::GameObject* target, std::string_view component,
                           std::string_view operation);

 private:
  void SetInteractable(bool value);
  void RequestLoad();
  // Back to play after an ad this button showed.
  void EndShow();

  int loadFailures_ = 0;
  bool setMenu_ = false;
  bool loadWaitsForManager_ = false;
};

}  // namespace pondaro
