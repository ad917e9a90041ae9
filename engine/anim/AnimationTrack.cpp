/*
 * Samples a keyed track at a given time, holding the end keys outside its range and stepping or
 * interpolating between neighbours inside it.
 */
#include "engine/anim/AnimationTrack.h"

#include <algorithm>

namespace engine {

AnimationKey AnimationTrack::sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front();
  if (time >= keys.back().time) return keys.back();
  // The end checks above guarantee a key on both sides, so next and next - 1 are valid.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  if (discrete()) return a;
  const float span = b.time - a.time;
  float u = span > 0 ? (time - a.time) / span : 1.0f;
  if (interpolation == KeyInterpolation::Smooth) u = u * u * (3 - 2 * u);
  AnimationKey out = a;
  out.time = time;
  for (size_t i = 0; i < out.value.size(); ++i)
    out.value[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
  return out;
}

}  // namespace engine
