/*
 * Slides a 64-bit history of accepted counters up to each new highest one, and checks and marks
 * lower counters in it.
 */
#include "apps/ludex-service/StateWindow.h"

namespace ludex_service {

bool StateWindow::accept(int64_t state) {
  if (state > high_) {
    // Unsigned arithmetic: the gap may exceed what int64_t can hold.
    const uint64_t shift = static_cast<uint64_t>(state) - static_cast<uint64_t>(high_);
    // Shifting by 64 or more is undefined, so such a gap clears the history. Going from 10 to 13
    // shifts by 3, and bit 2 then marks the old 10.
    seen_ = shift >= static_cast<uint64_t>(kSize) ? 0 : (seen_ << shift);
    if (shift <= static_cast<uint64_t>(kSize)) seen_ |= uint64_t{1} << (shift - 1);
    high_ = state;
    return true;
  }
  const uint64_t below = static_cast<uint64_t>(high_) - static_cast<uint64_t>(state);
  if (below == 0 || below > static_cast<uint64_t>(kSize)) return false;
  const uint64_t bit = uint64_t{1} << (below - 1);
  if ((seen_ & bit) != 0) return false;
  seen_ |= bit;
  return true;
}

}  // namespace ludex_service
