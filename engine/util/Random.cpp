/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit words and shapes them into integers,
 * floats and points. Every draw steps the same four-word state, so the number and order of calls
 * decide what follows. Bounded integers and points redraw rejected values, so the words they
 * consume vary. Drawing takes no lock, so threads sharing a generator must synchronise.
 */
#include "engine/util/Random.h"

#include <random>

namespace engine {
namespace {

uint64_t splitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

constexpr uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

constexpr float kStep24 = 1.0f / 16777216.0f;

}  // namespace

Random::Random(uint64_t seed) { this->seed(seed); }

void Random::seed(uint64_t seed) {
  uint64_t x = seed;
  const uint64_t a = splitMix64(x);
  const uint64_t b = splitMix64(x);
  setState({static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
            static_cast<uint32_t>(b >> 32)});
}

void Random::setState(const State& state) {
  state_ = state;
  // The all-zero state would only ever produce zeros.
  if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

uint32_t Random::nextUInt() {
  const uint32_t result = rotl(state_[1] * 5, 7) * 9;
  const uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 11);
  return result;
}

uint32_t Random::below(uint32_t n) {
  // Lemire's multiply-and-shift, rejecting the few low products that would bias the result.
  uint64_t m = static_cast<uint64_t>(nextUInt()) * n;
  if (static_cast<uint32_t>(m) < n) {
    // This is 2^32 mod n, the count of surplus low products; n = 6 gives 4, so low halves 0 to 3
    // are redrawn. It is below n, which lets the test above skip the division in most cases.
    const uint32_t threshold = (0u - n) % n;
    while (static_cast<uint32_t>(m) < threshold) m = static_cast<uint64_t>(nextUInt()) * n;
  }
  return static_cast<uint32_t>(m >> 32);
}

int Random::range(int a, int b) {
  if (a == b) return a;
  // Widened because b - a can overflow int. A descending range counts down: range(5, 2) has span
  // -3, k is 0 to 2, and the result is 5, 4 or 3.
  const int64_t span = static_cast<int64_t>(b) - a;
  const uint32_t k = below(static_cast<uint32_t>(span > 0 ? span : -span));
  return static_cast<int>(span > 0 ? a + static_cast<int64_t>(k) : a - static_cast<int64_t>(k));
}

float Random::range(float a, float b) {
  const float t = value();
  // The two-term blend gives exactly a at t = 0 and exactly b at t = 1.
  const float r = a * (1.0f - t) + b * t;
  // Rounding in the blend can step just past an end, so the result is clamped; a may be the larger
  // end.
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  return r < lo ? lo : (r > hi ? hi : r);
}

float Random::value() { return static_cast<float>(nextUInt() >> 8) / 16777215.0f; }

// The largest result is 16777215/16777216, below 1, so chance(1) holds for every draw; value()
// divides by one less and can reach 1.
float Random::unitExclusive() { return static_cast<float>(nextUInt() >> 8) * kStep24; }

bool Random::chance(float p) { return unitExclusive() < p; }

Vec2 Random::insideUnitCircle() {
  for (;;) {
    // Braces evaluate left to right, which fixes that x is drawn before y and keeps the sequence
    // the same everywhere.
    const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    const Vec3 p = insideUnitSphere();
    // Points very near the centre lose their direction to rounding.
    if (p.sqrMagnitude() >= 1e-4f) return p / p.magnitude();
  }
}

Random& random() {
  static Random instance{(static_cast<uint64_t>(std::random_device{}()) << 32) ^
                         std::random_device{}()};
  return instance;
}

void seedRandom(uint64_t seed) { random().seed(seed); }

}  // namespace engine
