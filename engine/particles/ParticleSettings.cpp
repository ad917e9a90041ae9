/*
 * Samples the colour and size curves of a particle's life by linear interpolation between
 * neighbouring keys, with one shared template that holds the end keys' values beyond their times
 * and returns a neutral value for no keys.
 */
#include "engine/particles/ParticleSettings.h"

#include <algorithm>

namespace engine {
namespace {

// Keys must be in ascending time order, since the first one at or after t closes the segment.
template <class Key, class Value, class Get, class Lerp>
Value evaluate(const std::vector<Key>& keys, float t, Value none, Get get, Lerp lerp) {
  if (keys.empty()) return none;
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      // With keys at 0 and 0.5, t = 0.125 gives a weight of 0.25.
      const float span = b.time - a.time;
      return lerp(get(a), get(b), span > 0 ? (t - a.time) / span : 1.0f);
    }
  }
  return get(keys.back());
}

}  // namespace

Color ParticleSettings::colorAt(float t) const {
  return evaluate(
      colorOverLife, t, Color::white(), [](const ColorKey& k) { return k.color; },
      [](Color a, Color b, float u) { return Color::lerp(a, b, u); });
}

float ParticleSettings::sizeAt(float t) const {
  return evaluate(
      sizeOverLife, t, 1.0f, [](const FloatKey& k) { return k.value; },
      [](float a, float b, float u) { return a + (b - a) * u; });
}

}  // namespace engine
