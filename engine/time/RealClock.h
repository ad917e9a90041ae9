#pragma once

#include "engine/time/WallClock.h"

namespace engine {

// The system clock, with the local offset of the system time zone at the current moment.
class RealClock : public WallClock {
 public:
  int64_t utcTicks() const override;
  int64_t localOffsetTicks() const override;
};

}  // namespace engine
