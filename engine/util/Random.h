#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// A seedable random source with the same sequence on every platform: xoshiro128** seeded through
// splitmix64, with its own conversions (no standard distributions, which differ between
// libraries).
class Random {
 public:
  using State = std::array<uint32_t, 4>;

  explicit Random(uint64_t seed);
  void seed(uint64_t seed);
  // The whole generator state, to save and later resume the same sequence.
  const State& state() const { return state_; }
  // An all-zero state, which the generator cannot leave, is replaced by a valid one.
  void setState(const State& state);

  uint32_t nextUInt();
  // a <= r < b; a when a == b; b < r <= a when a > b.
  int range(int a, int b);
  // Between a and b, either end included.
  float range(float a, float b);
  // [0, 1], both ends included.
  float value();
  // True with probability p: never for p <= 0, always for p >= 1.
  bool chance(float p);
  // A point inside or on the unit circle.
  Vec2 insideUnitCircle();
  // A point on the unit sphere (length 1).
  Vec3 onUnitSphere();
  // A point inside or on the unit sphere.
  Vec3 insideUnitSphere();

 private:
  // n > 0; uniform in [0, n) without modulo bias.
  uint32_t below(uint32_t n);
  // [0, 1) in steps of 2^-24.
  float unitExclusive();

  State state_{};
};

// The process-wide source; seeded from the system until seedRandom() is called.
Random& random();
void seedRandom(uint64_t seed);

}  // namespace engine
