/*
 * Imitates a rewarded-ads service with timers instead of a network. Requests put their answer into
 * a queue with a due time; tick, called by the driver object, moves the clock, runs what is due
 * and then counts down the running ad. Initialize must have finished before Load is called, and
 * Load must have answered before Show; otherwise the listener gets a failure. finishAd is the one
 * end of an ad, reached from the countdown and from closeAd.
 */
#include "engine/services/SimulatedAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/AssetLibrary.h"
#include "engine/scene/World.h"
#include "engine/services/SimulatedAdsDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"

namespace engine {

SimulatedAds::Outcome SimulatedAds::outcomeFromName(const std::string& name) {
  if (name == "complete") return Outcome::Complete;
  if (name == "skip") return Outcome::Skip;
  // FailLoad has no name here; it can only be chosen through setOutcome.
  if (name == "fail") return Outcome::Fail;
  return Outcome::Interactive;
}

void SimulatedAds::ensureDriver() {
  World* world = World::current();
  // A driver that still exists is reused. Without a world nothing is made, and queued answers wait
  // until a later call can create the driver.
  if (driver_ || world == nullptr) return;
  GameObject* object = world->createObject("AdsService");
  world->markPersistent(object);
  object->addComponent<SimulatedAdsDriver>()->service = this;
  driver_ = object;
}

void SimulatedAds::later(float delay, std::function<void()> answer) {
  ensureDriver();
  pending_.push_back({now_ + delay, std::move(answer)});
}

void SimulatedAds::tick(float unscaledDelta) {
  now_ += unscaledDelta;
  // Answers may queue further answers; those wait for a later tick.
  std::vector<Pending> due;
  auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                          [&](const Pending& p) { return p.due <= now_; });
  std::move(pending_.begin(), firstLater, std::back_inserter(due));
  // The due entries leave pending_ before they run, because an answer that calls later() grows
  // that vector.
  pending_.erase(pending_.begin(), firstLater);
  for (Pending& p : due) p.answer();
  // Due answers go first, so an OnShowStart queued by an earlier Show is sent before this tick can
  // end that ad.
  if (!showing_) return;
  adElapsed_ += unscaledDelta;
  adLeft_ -= unscaledDelta;
  showCountdown();
  // A fixed skip ends at 1 second elapsed, with about 4 of the 5 seconds left.
  if (outcome_ == Outcome::Skip && adElapsed_ >= kSkipAfter) {
    finishAd(AdsShowCompletion::SKIPPED);
  } else if (adLeft_ <= 0) {
    finishAd(AdsShowCompletion::COMPLETED);
  }
}

void SimulatedAds::Initialize(const std::string& gameId, bool testMode,
                              AdsInitializationListener* listener) {
  Ref<AdsInitializationListener> who(listener);
  if (initialized_) {
    later(0, [who] {
      if (who) who->OnInitializationComplete();
    });
    return;
  }
  if (gameId.empty()) {
    later(0, [who] {
      if (who) who->OnInitializationFailed(AdsInitializationError::INVALID_ARGUMENT, "no game id");
    });
    return;
  }
  // A second request while the first runs gets the same answer.
  if (std::none_of(initWaiters_.begin(), initWaiters_.end(),
                   [&](const auto& w) { return w.sameTarget(who); })) {
    initWaiters_.push_back(who);
  }
  if (initializing_) return;
  initializing_ = true;
  log::info("Ads: initialize game " + gameId + (testMode ? " (test mode)" : ""));
  later(kInitializeDelay, [this] {
    initializing_ = false;
    // Set before the waiters are told, so a listener that calls Load from its callback counts as
    // initialised.
    initialized_ = true;
    for (const auto& waiter : std::exchange(initWaiters_, {})) {
      if (waiter) waiter->OnInitializationComplete();
    }
  });
}

void SimulatedAds::Load(const std::string& adUnitId, AdsLoadListener* listener) {
  Ref<AdsLoadListener> who(listener);
  // Readiness is taken at the time of the call: a Load made right after Initialize fails after 0.5
  // seconds, although initialising ended at 0.3. The outcome, in contrast, is read when the answer
  // runs.
  const bool ready = initialized_;
  later(kLoadDelay, [this, who, adUnitId, ready] {
    if (!ready) {
      if (who) who->OnAdFailedToLoad(adUnitId, AdsLoadError::INITIALIZE_FAILED, "not initialized");
    } else if (outcome_ == Outcome::FailLoad || adUnitId.empty()) {
      if (who) who->OnAdFailedToLoad(adUnitId, AdsLoadError::NO_FILL, "no ad to serve");
    } else {
      // A unit is listed once, so two loads still allow one show.
      if (std::find(loaded_.begin(), loaded_.end(), adUnitId) == loaded_.end()) {
        loaded_.push_back(adUnitId);
      }
      if (who) who->OnAdLoaded(adUnitId);
    }
  });
}

void SimulatedAds::Show(const std::string& adUnitId, AdsShowListener* listener) {
  Ref<AdsShowListener> who(listener);
  const auto loaded = std::find(loaded_.begin(), loaded_.end(), adUnitId);
  AdsShowError error = AdsShowError::UNKNOWN;
  std::string message;
  if (!initialized_) {
    error = AdsShowError::NOT_INITIALIZED;
    message = "not initialized";
  } else if (showing_) {
    error = AdsShowError::ALREADY_SHOWING;
    message = "an ad is showing";
  } else if (loaded == loaded_.end()) {
    error = AdsShowError::NOT_READY;
    message = "the unit is not loaded";
  } else if (outcome_ == Outcome::Fail) {
    // This case leaves the unit in loaded_, so it can be tried again without a new load.
    error = AdsShowError::VIDEO_PLAYER_ERROR;
    message = "the ad could not play";
  } else {
    // A shown ad is spent; the next show needs a new load.
    loaded_.erase(loaded);
    showing_ = true;
    showUnit_ = adUnitId;
    showListener_ = who;
    adLeft_ = kAdSeconds;
    adElapsed_ = 0;
    openView();
    showCountdown();
    later(0, [who, adUnitId] {
      if (who) who->OnShowStart(adUnitId);
    });
    return;
  }
  later(0, [who, adUnitId, error, message] {
    if (who) who->OnShowFailure(adUnitId, error, message);
  });
}

void SimulatedAds::openView() {
  ensureDriver();
  World* world = World::current();
  if (viewTemplate_.empty() || world == nullptr) return;
  GameObject* original = AssetLibrary::current().templateObject(viewTemplate_);
  if (original == nullptr) return;
  GameObject* view = world->instantiate(*original);
  world->markPersistent(view);
  view_ = view;
  if (Transform* close = view->transform().find("Close")) {
    if (Button* button = close->gameObject().getComponent<Button>()) {
      button->clicked.add(driver_.get(), this, [this](Button&) { closeAd(); });
    }
  }
}

void SimulatedAds::showCountdown() {
  GameObject* view = view_.get();
  Transform* label = view != nullptr ? view->transform().find("Countdown") : nullptr;
  Text* text = label != nullptr ? label->gameObject().getComponent<Text>() : nullptr;
  if (text == nullptr) return;
  // Rounds up, so 4.2 seconds left shows 5 and 0.3 shows 1; a step past the end shows 0.
  text->setText(std::to_string(static_cast<int>(std::ceil(std::max(adLeft_, 0.0f)))));
}

// With a fixed complete outcome the close button cannot spoil the ad.
void SimulatedAds::closeAd() {
  // The view is destroyed only at the end of the frame, so a second click may still come; it is
  // ignored here.
  if (showing_)
    finishAd(outcome_ == Outcome::Complete ? AdsShowCompletion::COMPLETED
                                           : AdsShowCompletion::SKIPPED);
}

void SimulatedAds::finishAd(AdsShowCompletion state) {
  showing_ = false;
  if (GameObject* view = view_.get()) view->world().destroy(view);
  view_.reset();
  const Ref<AdsShowListener> who = std::exchange(showListener_, nullptr);
  // Copied, and showing_ cleared above, because OnShowComplete may call Show, which overwrites
  // showUnit_.
  const std::string unit = showUnit_;
  log::info("Ads: " + unit + " ended " + std::string(enumName(state)));
  if (AdsShowListener* listener = who.get()) listener->OnShowComplete(unit, state);
}

}  // namespace engine
