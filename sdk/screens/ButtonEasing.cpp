/*
 * Rounds a linear tween to whole numbers and remembers the number of the last hook call, so a
 * count that stands still does not call the hook again.
 */
#include "sdk/screens/ButtonEasing.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "ludex/MarketButton.h"
#include "sdk/screens/LudexEasing.h"

namespace ludex {

float ButtonEasing::Linear(float t, float tMax, float start, float delta) {
  newInt = engine::mathf::roundToInt(LudexEasing::Linear(t, tMax, start, delta));
  if (engine::Time::frameCount() % 30 == 0 && onRepeat && newInt != lastInt) {
    lastInt = newInt;
    if (MarketButton* button = owner.get()) onRepeat(*button);
  }
  return static_cast<float>(newInt);
}

}  // namespace ludex
