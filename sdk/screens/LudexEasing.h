#pragma once

#include <functional>

#include "ludex/TransitionEasing.h"

namespace ludex {

// The value at time t of a change from start to start + delta over tMax.
using EasingFunction = std::function<float(float t, float tMax, float start, float delta)>;

// The easing curves. The back curves use 2.7, 1.7, 3.5925 and 2.5925 exactly.
class LudexEasing {
 public:
  static EasingFunction GetFunc(TransitionEasing transitionEasing);

  static float Linear(float t, float tMax, float start, float delta);
  static float InQuad(float t, float tMax, float start, float delta);
  static float OutQuad(float t, float tMax, float start, float delta);
  static float InOutQuad(float t, float tMax, float start, float delta);
  static float OutBack(float t, float tMax, float start, float delta);
  static float InBack(float t, float tMax, float start, float delta);
  static float InOutBack(float t, float tMax, float start, float delta);
  static float InSine(float t, float tMax, float start, float delta);
  static float OutSine(float t, float tMax, float start, float delta);
  static float InOutSine(float t, float tMax, float start, float delta);
};

}  // namespace ludex
