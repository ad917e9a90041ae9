/*
 * Gives the abstract clock's virtual destructor its single out-of-line definition.
 */
#include "engine/time/WallClock.h"

namespace engine {

WallClock::~WallClock() = default;

}  // namespace engine
