/*
 * Keeps the process-wide clock in one mutex-guarded slot. wallClock() gives out a bare reference
 * that is used after the lock is released, so setWallClock() moves the old clock to a retired list
 * instead of dropping it.
 */
#include "engine/time/Clock.h"

#include <mutex>
#include <vector>

#include "engine/time/RealClock.h"

namespace engine {
namespace {

struct ClockSlot {
  std::mutex mutex;
  std::shared_ptr<WallClock> current = std::make_shared<RealClock>();
  std::vector<std::shared_ptr<WallClock>> retired;
};

ClockSlot& slot() {
  static ClockSlot s;
  return s;
}

}  // namespace

WallClock& wallClock() {
  ClockSlot& s = slot();
  std::lock_guard lock(s.mutex);
  return *s.current;
}

void setWallClock(std::shared_ptr<WallClock> clock) {
  ClockSlot& s = slot();
  std::lock_guard lock(s.mutex);
  s.retired.push_back(std::move(s.current));
  // wallClock() dereferences current without a test, so null is replaced here.
  s.current = clock ? std::move(clock) : std::make_shared<RealClock>();
}

std::shared_ptr<WallClock> currentWallClock() {
  ClockSlot& s = slot();
  std::lock_guard lock(s.mutex);
  return s.current;
}

}  // namespace engine
