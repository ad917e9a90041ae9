/*
 * Runs the marketplace buttons: a shared coin balance, the number each button shows, and the coins
 * that fly to a button when the balance grows. awake enters a button in a static list and
 * onDestroy takes it out; the static calls walk that list. UpdateButtons sets the balance, and
 * depending on its update mode a button follows at once, on a manual Update, or when it is next
 * enabled. All of these meet in UpdateCounter, which either writes the number directly or starts a
 * text transition and, for a gain, the coin flights. The label's own text serves as the record of
 * what has been shown so far.
 */
#include "ludex/MarketButton.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "engine/util/Text.h"
#include "ludex/LudexLog.h"
#include "sdk/screens/ButtonEasing.h"
#include "sdk/screens/CoinFactory.h"
#include "sdk/screens/LudexTransition.h"
#include "sdk/screens/LudexUI.h"
#include "sdk/screens/Transitionable.h"

namespace ludex {
namespace {

constexpr const char* kDefaultSound = "Ludex/Sounds/coins";

int32_t wholeCoins(float coins) {
  return engine::mathf::toIntSaturated(std::floor(coins + 0.0001f));
}

}  // namespace

// Entries are Refs that can turn null, so each loop over the list tests get() first.
std::vector<engine::Ref<MarketButton>>& MarketButton::buttons() {
  static std::vector<engine::Ref<MarketButton>> all;
  return all;
}

engine::Event<>& MarketButton::OnMarketButtonEnabled() {
  static engine::Event<> event;
  return event;
}

LudexLog& MarketButton::logger() {
  static LudexLog log("Market Button");
  return log;
}

void MarketButton::Reset() {
  buttons().clear();
  startCoins = 0;
  numNotifications = 0;
  numEnabled = 0;
  active = false;
  OnMarketButtonEnabled().clear();
}

// ---------------------------------------------------------------- statics

void MarketButton::Update(engine::GameObject* from) {
  // Walks a copy, because awake and onDestroy change the list and could run from inside a callback
  // during the loop.
  for (const auto& ref : std::vector<engine::Ref<MarketButton>>(buttons())) {
    MarketButton* b = ref.get();
    if (b == nullptr || b->autoUpdate != AutoUpdate::ManualAnimated) continue;
    CounterUpdateOptions o;
    o.time = b->coinTimeMs;
    o.maxDelay = 500;
    o.spread = b->coinSpread;
    o.onRepeat = [b](MarketButton& button) { b->OnRepeat(button); };
    o.from = from != nullptr ? from : b->coinsFromObject.get();
    b->UpdateCounter(o);
  }
}

void MarketButton::UpdateButtons(float newCoins, bool instant, bool forceAll) {
  const int32_t previous = startCoins;
  // Set before the loop, since UpdateCounter takes its target from startCoins and not from an
  // argument.
  startCoins = wholeCoins(newCoins);
  for (const auto& ref : std::vector<engine::Ref<MarketButton>>(buttons())) {
    MarketButton* b = ref.get();
    if (b == nullptr) continue;
    // A drop from 10 to 7 refreshes every button. A rise from 10 to 15 refreshes only
    // AutomaticNoAnimation buttons unless forceAll is set; ManualAnimated ones wait for Update and
    // AutomaticAnimated ones for onEnable, so that the gain can still be animated there.
    if (startCoins < previous || b->autoUpdate == AutoUpdate::AutomaticNoAnimation || forceAll) {
      CounterUpdateOptions o;
      // A time of 0 makes UpdateCounter write the number at once, without a transition.
      o.time = instant ? 0 : b->coinTimeMs;
      o.maxDelay = 500;
      o.spread = b->coinSpread;
      b->UpdateCounter(o);
    }
  }
}

void MarketButton::SetActive(bool value) {
  // Must precede the loop: onEnable reads this flag and switches the button off again while it is
  // false.
  active = value;
  for (const auto& ref : std::vector<engine::Ref<MarketButton>>(buttons())) {
    if (MarketButton* b = ref.get()) b->gameObject().setActive(value);
  }
}

// ---------------------------------------------------------------- events

void MarketButton::DispatchLinkListener() { onLink.raise(*this); }
void MarketButton::DispatchCloseListener() { onClose.raise(*this); }

void MarketButton::OnRepeat(MarketButton&) {
  engine::AudioSource* source = audioSource.get();
  if (source == nullptr || !source->isActiveAndEnabled()) return;
  // The button's own sound wins. The default one is loaded by awake only when coinSound is empty,
  // so with neither available nothing is played.
  std::shared_ptr<const engine::AudioClip> clip = coinSound.shared();
  if (!clip) clip = loadedSound_;
  if (clip) source->playOneShot(clip);
}

void MarketButton::onPointerDown(const engine::PointerEventData&) { onPress.raise(*this); }

void MarketButton::onPointerUp(const engine::PointerEventData&) {
  // The market is asked for before onRelease is raised, so listeners of that event run after
  // ShowMarket has returned.
  LudexUI::ShowMarket(this);
  onRelease.raise(*this);
}

// ---------------------------------------------------------------- life cycle

void MarketButton::awake() {
  // Entered here and not in onEnable, so that SetActive can also reach buttons that are currently
  // switched off.
  buttons().push_back(this);
  logger();
  if (engine::GameObject* label = coinsTextObject.get()) {
    if (auto* text = label->getComponent<engine::Text>()) text->setText(std::to_string(startCoins));
    if (label->getComponent<Transitionable>() == nullptr) label->addComponent<Transitionable>();
  } else {
    logger().Error("Market button " + gameObject().name() + " has no coins text object");
  }
  if (notificationsObject.get() != nullptr) {
    ShowMarker();
  } else {
    logger().Error("Market button " + gameObject().name() + " has no notifications object");
  }
  // Coins need a group object to fly in. Falling back to AutomaticNoAnimation also means that
  // UpdateButtons refreshes this button on each change, so its number does not lag behind.
  if (coinsGroupObject.get() == nullptr && autoUpdate != AutoUpdate::AutomaticNoAnimation) {
    logger().Error("Market button " + gameObject().name() +
                   " has no coins group object, update mode changes to AutomaticNoAnimation");
    autoUpdate = AutoUpdate::AutomaticNoAnimation;
  }
  if (coinSound.empty()) loadedSound_ = engine::AudioClip::loadAsset(kDefaultSound);
}

void MarketButton::ShowMarker() {
  if (engine::GameObject* marker = notificationsObject.get())
    marker->setActive(numNotifications > 0);
}

void MarketButton::onEnable() {
  // Counted even when the button turns itself off just below, because the onDisable that follows
  // takes one away again and the count stays balanced.
  ++numEnabled;
  if (!active) {
    gameObject().setActive(false);
    return;
  }
  OnMarketButtonEnabled().raise();
  // UpdateButtons passes over gains for these buttons, so they catch up here, counting from the
  // number still on the label to the current balance.
  if (autoUpdate == AutoUpdate::AutomaticAnimated) {
    CounterUpdateOptions o;
    o.time = coinTimeMs;
    o.spread = coinSpread;
    o.maxDelay = 500;
    o.onRepeat = [this](MarketButton& button) { OnRepeat(button); };
    // The delay is given in seconds and the transitions use milliseconds: 0.5 becomes 500.
    o.addedDelay = static_cast<int>(autoUpdateDelay * 1000);
    o.from = coinsFromObject;
    UpdateCounter(o);
  }
}

void MarketButton::onDisable() {
  --numEnabled;
  if (engine::GameObject* group = coinsGroupObject.get()) {
    for (engine::Transform* child : group->transform().children()) {
      // Cancelled before the coin is destroyed, so no transition goes on working on an object that
      // is going away.
      LudexTransition::Cancel(&child->gameObject());
      world().destroy(&child->gameObject());
    }
  }
  if (numEnabled <= 0 && LudexUI::allButtonsDisabled()) LudexUI::allButtonsDisabled()();
  // The label keeps whatever number it had reached, and the next UpdateCounter continues from
  // there.
  LudexTransition::Cancel(coinsTextObject.get());
}

void MarketButton::onDestroy() {
  auto& all = buttons();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [this](const engine::Ref<MarketButton>& r) {
                             // Comparing the raw target finds this button even if get() no longer
                             // returns it during destruction. Entries that have turned null are
                             // swept out in the same pass.
                             return r.rawTarget() == this || r.get() == nullptr;
                           }),
            all.end());
}

// ---------------------------------------------------------------- counter

int32_t MarketButton::ShownCoins() const {
  // Reads the number back from the label, so during a running count this is the intermediate value
  // and not the target. Without a label or a Text component the result is 0.
  const engine::GameObject* label = coinsTextObject.get();
  const engine::Text* text = label != nullptr ? label->getComponent<engine::Text>() : nullptr;
  int32_t shown = 0;
  if (text != nullptr) engine::text::tryParseInt(text->text(), shown);
  return shown;
}

size_t MarketButton::CoinsInFlight() const {
  const engine::GameObject* group = coinsGroupObject.get();
  if (group == nullptr) return 0;
  size_t n = 0;
  for (const engine::Transform* child : group->transform().children()) {
    // Coins are recognised by their object name, and destroyed ones are left out because they may
    // still be listed as children.
    if (!child->gameObject().isDestroyed() && child->gameObject().name() == "Ludex Coin") ++n;
  }
  return n;
}

engine::Vec3 MarketButton::SourcePoint(engine::GameObject* from) const {
  // A given object supplies its own position. Otherwise the centre of the canvas around the coins
  // group is used, or the origin when there is no such canvas.
  if (from != nullptr) return from->transform().position();
  // The screen's centre, in the coordinates the coins move in.
  const engine::GameObject* group = coinsGroupObject.get();
  const auto* canvas = group != nullptr ? group->getComponentInParent<engine::Canvas>() : nullptr;
  const auto* rect =
      canvas != nullptr ? canvas->gameObject().getComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr) return {};
  return {Transition::CentreX(*rect), Transition::CentreY(*rect), 0};
}

void MarketButton::UpdateCounter(const CounterUpdateOptions& options) {
  const int32_t shown = ShownCoins();
  // With no time to animate, the running count is cancelled first so that it cannot overwrite the
  // final number. Of the callbacks only onComplete is called on this path.
  if (options.time <= 0) {
    LudexTransition::Cancel(coinsTextObject.get());
    if (engine::GameObject* label = coinsTextObject.get()) {
      if (auto* text = label->getComponent<engine::Text>()) {
        text->setText(std::to_string(startCoins));
      }
    }
    if (options.onComplete) options.onComplete(*this);
    return;
  }
  TransitionText(startCoins, options.addedDelay, options.time, options.onRepeat,
                 options.onComplete);
  const engine::Vec3 source = SourcePoint(options.from.get());
  if (startCoins > shown) {
    // Twice the gain decides the number, up to a limit: a gain of 1 gives 2, a gain of 4 gives 8,
    // and from 5 on MAX_NUM_COINS applies. The doubling is done in 64 bits because the difference
    // of two int32_t values can overflow. A balance that is equal or lower sends no coins.
    const int64_t twice = 2 * (int64_t{startCoins} - shown);
    const int numCoins = twice < 9 ? static_cast<int>(twice) : MAX_NUM_COINS;
    TransitionCoins(source, options.spread, options.time, options.addedDelay, options.maxDelay,
                    numCoins, options.onStart, options.onEnd);
  }
}

void MarketButton::TransitionText(int32_t coins, int addedDelay, int time,
                                  std::function<void(MarketButton&)> onRepeat,
                                  std::function<void(MarketButton&)> onComplete) {
  engine::GameObject* label = coinsTextObject.get();
  if (label == nullptr) return;
  // Only one count may write to the label at a time. The new one starts from the number where the
  // cancelled one stopped, which ShownCoins reads just below.
  LudexTransition::Cancel(label);
  auto easing = std::make_shared<ButtonEasing>(this, std::move(onRepeat), ShownCoins());
  TransitionTargets to;
  to.text = std::to_string(coins);
  // The lambda holds the shared pointer, so the easing object lives as long as the transition
  // keeps a copy of the function.
  to.easing = [easing](float t, float tMax, float b, float c) {
    return easing->Linear(t, tMax, b, c);
  };
  // The transition may outlast the button, so the callback looks the button up again instead of
  // capturing this.
  engine::Ref<MarketButton> self(this);
  to.onComplete = [self, onComplete](engine::GameObject*) {
    if (MarketButton* b = self.get(); b != nullptr && onComplete) onComplete(*b);
  };
  // The number starts 300 ms after the added delay, which gives the coins a head start over the
  // count.
  LudexTransition::To(label, static_cast<float>(addedDelay + 300), static_cast<float>(time), to);
}

void MarketButton::TransitionCoins(engine::Vec3 from, int spread, int /*time*/, int addedDelay,
                                   int maxDelay, int numCoins,
                                   std::function<void(MarketButton&)> onStart,
                                   std::function<void(MarketButton&)> onEnd) {
  engine::GameObject* group = coinsGroupObject.get();
  auto* target = gameObject().getComponent<engine::RectTransform>();
  // The loop starts at 1 and makes one coin fewer than numCoins, so below 2 there would be none.
  // Returning here also keeps a count of 0 out of the division below.
  if (numCoins < 2 || group == nullptr) return;
  // With maxDelay 500 and numCoins 4 the step is 125: three coins start 125, 250 and 375 ms after
  // the added delay, each bursting outward for 125 ms and growing for 375 ms.
  const int step = maxDelay / numCoins;
  engine::Ref<MarketButton> self(this);
  engine::Ref<engine::RectTransform> follow(target);
  for (int i = 1; i < numCoins; ++i) {
    engine::GameObject* coin = CoinFactory::New(group, from, 0, 0, coinSize, coinSprite);
    const float angle = static_cast<float>(engine::random().range(0, 360)) * engine::mathf::Deg2Rad;
    // The lower limit of 1 keeps the range from being empty or reversed when spread is 0 or
    // negative. The two radii are drawn separately, so coins scatter unevenly instead of lying on
    // a circle.
    const int r1 = engine::random().range(0, std::max(1, spread));
    const int r2 = engine::random().range(0, std::max(1, spread));
    const float delay = static_cast<float>(addedDelay + step * i);
    TransitionTargets burst;
    burst.alpha = 1;
    burst.x = from.x + std::cos(angle) * static_cast<float>(r1);
    burst.y = from.y + std::sin(angle) * static_cast<float>(r2);
    LudexTransition::To(coin, delay, static_cast<float>(step), burst);
    TransitionTargets grow;
    grow.xScale = 1;
    grow.yScale = 1;
    grow.easing = LudexEasing::OutBack;
    grow.onStart = [self, onStart](engine::GameObject*) {
      if (MarketButton* b = self.get(); b != nullptr && onStart) onStart(*b);
    };
    // The flight to the button starts only when the coin has grown to full size. It reads the
    // button's time and easings at that moment, so changes made in the meantime count.
    grow.onComplete = [self, follow, onEnd](engine::GameObject* c) {
      MarketButton* b = self.get();
      if (b == nullptr) return;
      const float time = static_cast<float>(b->coinTimeMs);
      // The fade fills the last 350 ms of the flight: with 1000 ms it starts at 650. For a flight
      // of 200 ms it shrinks to 200 and starts at 0, so the delay never turns negative.
      const float fade = std::min(time, 350.0f);
      TransitionTargets vanish;
      vanish.alpha = 0;
      vanish.xScale = 0.01f;
      vanish.yScale = 0.01f;
      vanish.easing = LudexEasing::InQuad;
      LudexTransition::To(c, time - fade, fade, vanish);
      // The two axes are separate transitions because each has its own easing, which bends the
      // path when they differ.
      TransitionTargets across;
      across.xTransform = follow;
      across.easing = LudexEasing::GetFunc(b->animationEasingX);
      // Called once for each coin that arrives, while the onComplete of UpdateCounter is called
      // once for the whole count.
      across.onComplete = [self, onEnd](engine::GameObject*) {
        if (MarketButton* owner = self.get(); owner != nullptr && onEnd) onEnd(*owner);
      };
      LudexTransition::To(c, 0, time, across);
      TransitionTargets up;
      up.yTransform = follow;
      up.easing = LudexEasing::GetFunc(b->animationEasingY);
      // The coin is removed at the end of its vertical move, the last transition started on it,
      // which has the same delay and length as the horizontal one.
      up.onComplete = [](engine::GameObject* done) { done->world().destroy(done); };
      LudexTransition::To(c, 0, time, up);
    };
    LudexTransition::To(coin, delay, static_cast<float>(3 * step), grow);
  }
}

ENGINE_REGISTER_COMPONENT(MarketButton, "MarketButton") {}

}  // namespace ludex
