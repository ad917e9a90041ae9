/*
 * Runs the cycle of a rewarded ad: load, enable the button, show, reward, load again. RequestLoad
 * goes through AdManager, which calls LoadAd once its initialization check passes; the ads service
 * then answers through the listener methods. adReady guards against showing without a loaded ad,
 * and setMenu_ remembers that this button moved the game to Menu. Subclasses supply Reward.
 */
#include "game/services/RewardedAdsButton.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"

namespace pondaro {

namespace {
std::string stateName() { return std::string(engine::enumName(GameManager::state)); }
}  // namespace

// Doubles from kFirstRetry up to kMaxRetry: 1 failure waits 1 second, 2 wait 2, 3 wait 4, 6 wait
// 32, and 7 would wait 64 but are capped at 60. Zero failures count as one.
float RewardedAdsButton::RetryDelay(int failures) {
  const float delay = kFirstRetry * std::pow(2.0f, static_cast<float>(std::max(failures - 1, 0)));
  return std::min(delay, kMaxRetry);
}

void RewardedAdsButton::awake() {
  if (engine::Button* button = _showAdButton.get()) {
    _adUnitId = _androidAdUnitId;
    button->clicked.add(this, this, [this](engine::Button&) { ShowAd(); });
  }
}

void RewardedAdsButton::SetInteractable(bool value) {
  if (engine::Button* button = _showAdButton.get()) button->interactable = value;
}

void RewardedAdsButton::onEnable() {
  // Stays untappable until OnAdLoaded reports an ad.
  SetInteractable(false);
  RequestLoad();
}

// A button created before the ad manager in the same scene asks once everything is created.
void RewardedAdsButton::start() {
  if (loadWaitsForManager_) RequestLoad();
}

void RewardedAdsButton::RequestLoad() {
  AdManager* manager = AdManager::instance.get();
  // Remembered so that start can repeat the request; it is cleared as soon as a manager is found.
  loadWaitsForManager_ = manager == nullptr;
  if (manager == nullptr) return;
  // The callback may run after this button is gone, so it holds a Ref and checks it instead of
  // capturing `this`.
  engine::Ref<RewardedAdsButton> self(this);
  manager->CheckInitialization([self] {
    if (RewardedAdsButton* button = self.get()) button->LoadAd();
  });
}

void RewardedAdsButton::LoadAd() {
  SetInteractable(false);
  engine::log::info("Loading Ad: " + _adUnitId);
  engine::AdsService::current().Load(_adUnitId, this);
}

void RewardedAdsButton::OnAdLoaded(const std::string& adUnitId) {
  engine::log::info("Ad Loaded: " + adUnitId);
  SetInteractable(true);
  if (adUnitId == _adUnitId) {
    adReady = true;
    // A success ends the row of failures, so the next failed load waits kFirstRetry again.
    loadFailures_ = 0;
  }
}

void RewardedAdsButton::ShowAd() {
  if (!adReady) return;
  // Cleared before showing, so a second tap does nothing until another ad has loaded.
  adReady = false;
  GameManager::SetState(GameManager::gamestate::Menu);
  setMenu_ = true;
  SetInteractable(false);
  engine::AdsService::current().Show(_adUnitId, this);
}

void RewardedAdsButton::EndShow() {
  // The exchange makes this act once per show. Without the flag, a failed load with no ad on
  // screen would force the game into Play from whatever state it was in.
  if (std::exchange(setMenu_, false)) GameManager::SetState(GameManager::gamestate::Play);
}

void RewardedAdsButton::OnShowComplete(const std::string& adUnitId,
                                       engine::AdsShowCompletion state) {
  engine::log::info("Rewarded ad finished from " + name() + " (" + typeName() + ")");
  // Another button's ad is that button's business.
  if (adUnitId != _adUnitId) return;
  // The game is back in Play and the next load is requested before the reward is granted. Both
  // also happen for a skipped ad, which returns below without reaching Reward.
  EndShow();
  LoadAd();
  if (state != engine::AdsShowCompletion::COMPLETED) {
    engine::log::info("Rewarded ad " + adUnitId + " was not completed: no reward");
    return;
  }
  engine::log::info("Rewarded ad " + adUnitId + " completed");
  Reward();
}

void RewardedAdsButton::OnAdFailedToLoad(const std::string& adUnitId, engine::AdsLoadError error,
                                         const std::string& message) {
  EndShow();
  engine::log::warning("Error loading Ad Unit " + adUnitId + ": " +
                       std::string(engine::enumName(error)) + " - " + message + stateName());
  // Counted before the delay is computed, so the first failure passes 1 to RetryDelay.
  ++loadFailures_;
  invoke("LoadAd", RetryDelay(loadFailures_), [this] { LoadAd(); });
}

void RewardedAdsButton::OnShowFailure(const std::string& adUnitId, engine::AdsShowError error,
                                      const std::string& message) {
  EndShow();
  engine::log::warning("Error showing Ad Unit " + adUnitId + ": " +
                       std::string(engine::enumName(error)) + " - " + message + stateName());
  // A failed show uses up the ad, so a new one is requested at once, without the pause that failed
  // loads get.
  LoadAd();
}

void RewardedAdsButton::ReportShown() const {
  AnalyticsManager::SendAnalytic("AdShowed", {{"name", typeName()}});
}

void RewardedAdsButton::SpawnAtFarmer(const std::string& templateName, int count) {
  GameManager* game = GameManager::main.get();
  PlayerControl* farmer = GameManager::farmer.get();
  // Nothing spawns while the game or the farmer is absent, as between scenes.
  if (game == nullptr || farmer == nullptr) return;
  const engine::GameObject* prefab = game->GetSpawn(templateName);
  for (int i = 0; i < count; ++i) {
    game->SpawnObj(prefab, farmer->transform().parent(), farmer->transform().position());
  }
}

void RewardedAdsButton::CallOnObject(engine::GameObject* target, std::string_view component,
                                     std::string_view operation) {
  if (target == nullptr) return;
  // A call list with a single entry and no arguments reaches the operation by its registered name,
  // so the caller needs no include of the component's class.
  engine::CallList call;
  call.calls.push_back({target, std::string(component), std::string(operation), {}});
  call.invoke();
}

}  // namespace pondaro
