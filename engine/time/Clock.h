#pragma once

#include <memory>

#include "engine/time/WallClock.h"

namespace engine {

// The process-wide wall clock that DateTime::now() and friends read; a RealClock until replaced.
WallClock& wallClock();
// nullptr puts a RealClock back. A clock that is replaced stays alive until the process ends, so
// a reference obtained from wallClock() never dangles.
void setWallClock(std::shared_ptr<WallClock> clock);
// The current clock, to restore it later.
std::shared_ptr<WallClock> currentWallClock();

}  // namespace engine
