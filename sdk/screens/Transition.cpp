/*
 * Animates the opacity, position, scale or displayed number of a Transitionable. The constructor
 * notes a start, a target and their difference for each requested property. Repeated calls to
 * Advance then wait out the delay, run the start hook and ease by elapsed time, until Finish
 * writes the exact targets and runs the completion hook. Positions that follow a rectangle are
 * refreshed before each write, so the end point may move along the way.
 */
#include "sdk/screens/Transition.h"

#include <algorithm>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Text.h"
#include "sdk/screens/Transitionable.h"

namespace ludex {
namespace {

// Limits a 64-bit difference to the 32-bit range: 2000000000 minus -2000000000 is 4000000000 and
// becomes 2147483647.
int32_t saturated(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A pivot of 0.5 gives the position itself. With position 10, pivot 0 and size 100 the offset is
// (0 - 1) * -0.5 * 100 = 50, so the centre is 60.
float centre(float position, float pivot, float size) {
  return position + (pivot * 2 - 1) * -0.5f * size;
}

}  // namespace

float Transition::CentreX(const engine::RectTransform& rect) {
  return centre(rect.transform().position().x, rect.pivot.x, rect.size().x);
}

float Transition::CentreY(const engine::RectTransform& rect) {
  return centre(rect.transform().position().y, rect.pivot.y, rect.size().y);
}

// Times arrive in milliseconds and are kept in seconds to match the delta of Advance, so 250
// becomes 0.25. A missing easing falls back to linear.
Transition::Transition(Transitionable& t, float delayMs, float timeMs, const TransitionTargets& to)
    : id(++current),
      target(&t),
      easing(to.easing ? to.easing : EasingFunction(LudexEasing::Linear)),
      onComplete(to.onComplete),
      onStart(to.onStart),
      delay(delayMs * 0.001f),
      time(timeMs * 0.001f) {
  // Begin comes before the start values are read, so they include whatever it changes. They are
  // taken now and not after the delay; easing later starts from them even if the object has
  // changed meanwhile.
  t.Begin();
  if (to.alpha) {
    targetAlpha = to.alpha;
    startAlpha = t.alpha();
    deltaAlpha = *to.alpha - startAlpha;
  }
  const engine::Vec3 position = t.transform().position();
  targetPositionTransformX = to.xTransform;
  targetPositionTransformY = to.yTransform;
  // A live rectangle takes precedence over the plain coordinate, which is used only when there is
  // none.
  if (const engine::RectTransform* follow = to.xTransform.get()) {
    targetPositionX = CentreX(*follow);
  } else {
    targetPositionX = to.x;
  }
  if (const engine::RectTransform* follow = to.yTransform.get()) {
    targetPositionY = CentreY(*follow);
  } else {
    targetPositionY = to.y;
  }
  if (targetPositionX) {
    startPositionX = position.x;
    deltaPositionX = *targetPositionX - startPositionX;
  }
  if (targetPositionY) {
    startPositionY = position.y;
    deltaPositionY = *targetPositionY - startPositionY;
  }
  const engine::Vec3 scale = t.transform().localScale();
  if (to.xScale) {
    targetScaleX = to.xScale;
    startScaleX = scale.x;
    deltaScaleX = *to.xScale - startScaleX;
  }
  if (to.yScale) {
    targetScaleY = to.yScale;
    startScaleY = scale.y;
    deltaScaleY = *to.yScale - startScaleY;
  }
  if (to.text) {
    int32_t value = 0;
    engine::text::tryParseInt(*to.text, value);
    targetTextInt = value;
    startTextInt = t.shownInt();
    // The subtraction is done in 64 bits because two 32-bit values can lie further apart than 32
    // bits can hold.
    deltaTextInt = saturated(int64_t{value} - startTextInt);
  }
}

bool Transition::Advance(float delta) {
  Transitionable* t = target.get();
  if (remove || t == nullptr) return false;
  // The delay is capped and the rest of the step is dropped: with a delay of 0.1 and a delta of
  // 0.25, easing still starts from 0 on the next call.
  if (delay > 0 && currentDelay < delay) {
    currentDelay = std::min(delay, currentDelay + delta);
    return true;
  }
  // The end is handled one call after the last easing step: a time of 0.5 with steps of 0.25 eases
  // twice and finishes on the third call. A time of 0 or less comes straight here, so onStart
  // isn't called.
  if (time <= 0 || currentTime >= time) {
    Finish(*t);
    return false;
  }
  if (currentTime <= 0 && onStart) onStart(&t->gameObject());
  if (target.get() == nullptr || remove) return false;  // the start hook may end it
  currentTime = std::min(time, currentTime + delta);
  Ease(*t);
  return true;
}

void Transition::Finish(Transitionable& t) {
  // The rectangle may have moved since the last step, so the targets are refreshed before they are
  // written.
  Follow();
  if (targetAlpha) t.setAlpha(*targetAlpha);
  if (targetPositionX || targetPositionY) {
    // The whole vector is read and written back so that an axis without a target keeps its current
    // value.
    engine::Vec3 p = t.transform().position();
    if (targetPositionX) p.x = *targetPositionX;
    if (targetPositionY) p.y = *targetPositionY;
    t.transform().setPosition(p);
  }
  if (targetScaleX || targetScaleY) {
    engine::Vec3 s = t.transform().localScale();
    if (targetScaleX) s.x = *targetScaleX;
    if (targetScaleY) s.y = *targetScaleY;
    t.transform().setLocalScale(s);
  }
  if (targetTextInt) t.showInt(*targetTextInt);
  // Set before the completion hook, so the hook already sees this transition as ended.
  remove = true;
  if (onComplete) onComplete(&t.gameObject());
}

// The start stays fixed and only the difference changes. If a target moves from 100 to 140 with a
// start of 0, linear easing at half time gives 70 instead of 50. Once the rectangle is gone, its
// last centre remains the target.
void Transition::Follow() {
  if (const engine::RectTransform* follow = targetPositionTransformX.get()) {
    targetPositionX = CentreX(*follow);
    deltaPositionX = *targetPositionX - startPositionX;
  }
  if (const engine::RectTransform* follow = targetPositionTransformY.get()) {
    targetPositionY = CentreY(*follow);
    deltaPositionY = *targetPositionY - startPositionY;
  }
}

void Transition::Ease(Transitionable& t) {
  // time is above 0 here, because Advance sends other values to Finish.
  const auto at = [&](float start, float change) {
    return easing(currentTime, time, start, change);
  };
  if (targetAlpha) t.setAlpha(at(startAlpha, deltaAlpha));
  Follow();
  if (targetPositionX || targetPositionY) {
    engine::Vec3 p = t.transform().position();
    if (targetPositionX) p.x = at(startPositionX, deltaPositionX);
    if (targetPositionY) p.y = at(startPositionY, deltaPositionY);
    t.transform().setPosition(p);
  }
  if (targetScaleX || targetScaleY) {
    engine::Vec3 s = t.transform().localScale();
    if (targetScaleX) s.x = at(startScaleX, deltaScaleX);
    if (targetScaleY) s.y = at(startScaleY, deltaScaleY);
    t.transform().setLocalScale(s);
  }
  if (targetTextInt) {
    // The number is eased as a float and rounded: from 10 to 20, linear easing shows 15 at half
    // time. Large integers can lose precision this way, but Finish shows the stored integer
    // itself.
    const float value = at(static_cast<float>(startTextInt), static_cast<float>(deltaTextInt));
    t.showInt(engine::mathf::roundToInt(value));
  }
}

}  // namespace ludex
