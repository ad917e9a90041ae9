#pragma once

#include <cstdint>
#include <string>

namespace ludex {

// A redeemed gift, handed to the game.
struct GiftListenerEvent {
  std::string giftName;
  int32_t redeemIndex = 0;
};

}  // namespace ludex
