/*
 * Evaluates a curve in one pass over its unsorted keys.
 */
#include "engine/math/Curve.h"

#include <cmath>

namespace engine {

float Curve::Evaluate(float time) const {
  if (keys.empty() || std::isnan(time)) return keys.empty() ? fallback : keys.front().value;
  // The keys that bracket the time, without requiring them sorted.
  const CurveKey* below = nullptr;
  const CurveKey* above = nullptr;
  for (const CurveKey& k : keys) {
    // Among keys of equal time, below takes the last and above the first, which makes a step: keys
    // (1, 0) and (1, 5) lead up to 0 and read 5 at time 1.
    if (k.time <= time && (below == nullptr || k.time >= below->time)) below = &k;
    if (k.time >= time && (above == nullptr || k.time < above->time)) above = &k;
  }
  if (below == nullptr) return above->value;
  if (above == nullptr || above->time == below->time) return below->value;
  const float f = (time - below->time) / (above->time - below->time);
  return below->value + (above->value - below->value) * f;
}

}  // namespace engine
