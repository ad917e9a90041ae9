#pragma once

#include <cstdint>

namespace ludex_service {

// Replay guard for one device's signing counter. Counters above the highest accepted one are
// fresh; so are unseen counters up to kSize below it, because a client's direct and queued
// requests may overtake each other on the way. Everything else is stale or replayed.
class StateWindow {
 public:
  static constexpr int64_t kSize = 64;

  StateWindow(int64_t high, uint64_t seen) : high_(high), seen_(seen) {}

  // Records the counter and returns true when it is fresh; leaves the window as it was otherwise.
  bool accept(int64_t state);

  int64_t high() const { return high_; }
  uint64_t seen() const { return seen_; }

 private:
  int64_t high_;
  uint64_t seen_;  // bit n: counter high_ - 1 - n was accepted
};

}  // namespace ludex_service
