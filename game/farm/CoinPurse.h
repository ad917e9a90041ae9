#pragma once

namespace pondaro {

// The player's coins as the farm's buildings and bins see them. Every change is kept at once: the
// user data and the farm file are both written, so a kill right after a payment loses nothing.
class CoinPurse {
 public:
  static int Coins();
  // Adds (or with a negative amount spends) coins; false when there is no wallet.
  static bool Change(int amount);
};

}  // namespace pondaro
