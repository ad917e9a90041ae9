#pragma once

#include <functional>

#include "ludex/GiftListenerEvent.h"

namespace ludex {

// Gifts that the marketplace handed over.
class Gift {
 public:
  Gift() = delete;
  // Starts redeeming the next waiting gift; the listener hears of it when the service confirms.
  // False when none waits, one is under way, or the SDK is not running.
  static bool Next(std::function<void(const GiftListenerEvent&)> listener);
};

}  // namespace ludex
