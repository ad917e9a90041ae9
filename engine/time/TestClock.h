#pragma once

#include <atomic>

#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "engine/time/WallClock.h"

namespace engine {

// A wall clock that stands still until told otherwise, for deterministic tests and scripted
// sessions. Starts at 2026-01-01 12:00 local time with a zero offset.
class TestClock : public WallClock {
 public:
  TestClock();

  int64_t utcTicks() const override { return utcTicks_.load(); }
  int64_t localOffsetTicks() const override { return offsetTicks_.load(); }

  // A local (or unspecified) moment is taken through the current offset; a UTC one as is.
  void set(DateTime moment);
  void setUtcTicks(int64_t ticks) { utcTicks_.store(ticks); }
  void advance(TimeSpan span);
  // Changes the local time; UTC stays where it is.
  void setLocalOffset(TimeSpan offset) { offsetTicks_.store(offset.ticks()); }

 private:
  std::atomic<int64_t> utcTicks_;
  std::atomic<int64_t> offsetTicks_{0};
};

}  // namespace engine
