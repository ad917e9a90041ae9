/*
 * Hands the listener to the main component and returns its answer.
 */
#include "ludex/Gift.h"

#include "ludex/Ludex.h"

namespace ludex {

bool Gift::Next(std::function<void(const GiftListenerEvent&)> listener) {
  return Ludex::NextGift(std::move(listener));
}

}  // namespace ludex
