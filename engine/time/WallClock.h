#pragma once

#include <cstdint>

namespace engine {

// The source of the current date and time. Local time = UTC + localOffsetTicks().
class WallClock {
 public:
  virtual ~WallClock();
  // Ticks of 100 ns since 0001-01-01 00:00 UTC.
  virtual int64_t utcTicks() const = 0;
  virtual int64_t localOffsetTicks() const = 0;
};

}  // namespace engine
