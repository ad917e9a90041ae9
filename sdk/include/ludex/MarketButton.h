#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "ludex/TransitionEasing.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Sprite;
}  // namespace engine

namespace ludex {

class LudexLog;

// How a button follows balance changes.
enum class AutoUpdate { AutomaticNoAnimation = 0, AutomaticAnimated = 1, ManualAnimated = 2 };

class MarketButton;

// One counter update: durations in milliseconds, spread in pixels.
struct CounterUpdateOptions {
  int time = 1000;
  int maxDelay = 500;
  int addedDelay = 0;
  int spread = 100;
  engine::Ref<engine::GameObject> from;
  std::function<void(MarketButton&)> onComplete;
  std::function<void(MarketButton&)> onRepeat;
  std::function<void(MarketButton&)> onStart;
  std::function<void(MarketButton&)> onEnd;
};

// The button a game puts on the interface to open the marketplace: it shows the shared coin
// balance with a counting animation and flying coins, a notification marker, and events.
class MarketButton : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr int MAX_NUM_COINS = 10;

  template <class V>
  void fields(V& v) {
    v("autoUpdate", autoUpdate);
    v("autoUpdateDelay", autoUpdateDelay);
    v("animationEasingX", animationEasingX);
    v("animationEasingY", animationEasingY);
    v("coinSize", coinSize);
    v("coinTimeMs", coinTimeMs);
    v("coinSpread", coinSpread);
    v("defaultSprite", defaultSprite);
    v("pressedSprite", pressedSprite);
    v("coinSprite", coinSprite);
    v("notificationsObject", notificationsObject);
    v("coinsTextObject", coinsTextObject);
    v("coinsGroupObject", coinsGroupObject);
    v("coinsFromObject", coinsFromObject);
    v("audioSource", audioSource);
    v("coinSound", coinSound);
  }

  AutoUpdate autoUpdate = AutoUpdate::AutomaticAnimated;
  float autoUpdateDelay = 0.5f;
  TransitionEasing animationEasingX = TransitionEasing::InOutBack;
  TransitionEasing animationEasingY = TransitionEasing::InQuad;
  int coinSize = 40;
  int coinTimeMs = 1000;
  int coinSpread = 100;
  engine::AssetRef<engine::Sprite> defaultSprite;
  engine::AssetRef<engine::Sprite> pressedSprite;
  engine::AssetRef<engine::Sprite> coinSprite;
  engine::Ref<engine::GameObject> notificationsObject;
  engine::Ref<engine::GameObject> coinsTextObject;
  engine::Ref<engine::GameObject> coinsGroupObject;
  engine::Ref<engine::GameObject> coinsFromObject;
  engine::Ref<engine::AudioSource> audioSource;
  engine::AssetRef<engine::AudioClip> coinSound;
  engine::Event<MarketButton&> onLink;
  engine::Event<MarketButton&> onClose;
  engine::Event<MarketButton&> onRelease;
  engine::Event<MarketButton&> onPress;

  // Static state shared by every button.
  static std::vector<engine::Ref<MarketButton>>& buttons();
  static inline int32_t startCoins = 0;
  static inline int32_t numNotifications = 0;
  static inline int32_t numEnabled = 0;
  static inline bool active = false;
  static engine::Event<>& OnMarketButtonEnabled();
  static LudexLog& logger();

  // ManualAnimated buttons count up to the balance, coins flying from `from` (or their own
  // source object).
  static void Update(engine::GameObject* from = nullptr);
  static void UpdateButtons(float newCoins, bool instant, bool forceAll = false);
  static bool isEnabled() { return numEnabled > 0; }
  static void SetActive(bool active);
  // Forgets the shared state (a new start of the application).
  static void Reset();

  void DispatchLinkListener();
  void DispatchCloseListener();
  void OnRepeat(MarketButton& button);
  void UpdateCounter(const CounterUpdateOptions& options);
  // Coins in flight under the coin parent.
  size_t CoinsInFlight() const;
  // The notification marker shows exactly when there are notifications.
  void ShowMarker();

  unsigned pointerEvents() const override { return engine::kPointerDown | engine::kPointerUp; }
  void onPointerDown(const engine::PointerEventData&) override;
  void onPointerUp(const engine::PointerEventData&) override;

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void TransitionText(int32_t coins, int addedDelay, int time,
                      std::function<void(MarketButton&)> onRepeat,
                      std::function<void(MarketButton&)> onComplete);
  void TransitionCoins(engine::Vec3 from, int spread, int time, int addedDelay, int maxDelay,
                       int numCoins, std::function<void(MarketButton&)> onStart,
                       std::function<void(MarketButton&)> onEnd);
  int32_t ShownCoins() const;
  engine::Vec3 SourcePoint(engine::GameObject* from) const;

  std::shared_ptr<const engine::AudioClip> loadedSound_;
};

}  // namespace ludex

ENGINE_ENUM_NAMES(ludex::AutoUpdate, "AutomaticNoAnimation", "AutomaticAnimated", "ManualAnimated");
