#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "sdk/screens/LudexEasing.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace ludex {

class Transitionable;

// The targets of a transition; only the given ones are animated. Positions follow the centre
// of `xTransform` / `yTransform` when given, even while that rectangle moves.
struct TransitionTargets {
  std::optional<float> alpha;
  std::optional<float> x;
  std::optional<float> y;
  std::optional<float> xScale;
  std::optional<float> yScale;
  std::optional<std::string> text;
  EasingFunction easing;
  std::function<void(engine::GameObject*)> onStart;
  std::function<void(engine::GameObject*)> onComplete;
  engine::Ref<engine::RectTransform> xTransform;
  engine::Ref<engine::RectTransform> yTransform;
};

// One running change of a Transitionable's opacity, position, scale or counter text.
class Transition {
 public:
  // delay and time in milliseconds.
  Transition(Transitionable& target, float delayMs, float timeMs, const TransitionTargets& to);

  // Advances by delta seconds; false once it is to be removed.
  bool Advance(float delta);

  static inline int32_t current = 0;
  int32_t id = 0;
  engine::Ref<Transitionable> target;
  EasingFunction easing;

  std::optional<float> targetAlpha;
  float startAlpha = 0, deltaAlpha = 0;
  std::optional<float> targetPositionX;
  float startPositionX = 0, deltaPositionX = 0;
  std::optional<float> targetPositionY;
  float startPositionY = 0, deltaPositionY = 0;
  engine::Ref<engine::RectTransform> targetPositionTransformX;
  engine::Ref<engine::RectTransform> targetPositionTransformY;
  std::optional<float> targetScaleX;
  float startScaleX = 0, deltaScaleX = 0;
  std::optional<float> targetScaleY;
  float startScaleY = 0, deltaScaleY = 0;
  std::optional<int32_t> targetTextInt;
  int32_t startTextInt = 0, deltaTextInt = 0;
  std::function<void(engine::GameObject*)> onComplete;
  std::function<void(engine::GameObject*)> onStart;
  float delay = 0, time = 0, currentDelay = 0, currentTime = 0;
  bool remove = false;

  // The centre of a rectangle in world units: position + (pivot × 2 − 1) × (−0.5) × size.
  static float CentreX(const engine::RectTransform& rect);
  static float CentreY(const engine::RectTransform& rect);

 private:
  void Finish(Transitionable& t);
  void Ease(Transitionable& t);
  // Moves the position targets along the rectangles they follow.
  void Follow();
};

}  // namespace ludex
