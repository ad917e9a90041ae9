#pragma once

#include <cstddef>
#include <cstdint>

namespace ludex {

class Ludex;
struct LudexContents;

// The wallet: the balance the service confirmed, the coins earned locally and not yet
// confirmed, and the coin rules of the service. Sessions earn through it; answers settle it.
class LudexWallet {
 public:
  static constexpr int REDEEM_RATE_DEFAULT = 100;
  static constexpr int COINS_MAX_START_DEFAULT = 60;
  static constexpr int COINS_MAX_CHECKPOINT_DEFAULT = 10;
  static constexpr int COINS_MAX_TOTAL_DEFAULT = 1000;

  explicit LudexWallet(Ludex& owner) : owner_(owner) {}

  float coins = 0;
  float pastCoins = 0;
  float pendingCoins = 0;
  float checkpointCoins = 0;
  int32_t redeemRate = REDEEM_RATE_DEFAULT;
  int32_t coinsMaxStart = COINS_MAX_START_DEFAULT;
  int32_t coinsMaxCheckpoint = COINS_MAX_CHECKPOINT_DEFAULT;
  int32_t coinsMaxTotal = COINS_MAX_TOTAL_DEFAULT;
  // Starts false every run and takes the service's value from the first answer carrying it.
  bool active = false;

  // Reads balance and rules from the cache; a negative pending amount is cleared and saved.
  void Restore();
  void CheckCoins(const LudexContents& contents, bool instant = false);
  void CheckActive(const LudexContents& contents);
  // The most one session earns with this many checkpoints.
  float Cap(size_t checkpointCount) const;
  // Credits a stopped session of the given system-clock seconds; returns the amount earned.
  float EarnStop(int64_t seconds, size_t checkpointCount, bool preserve);
  // Credits a checkpoint; returns the amount earned by it.
  float EarnCheckpoint(int64_t seconds, size_t checkpointCount);
  // A new device key starts an empty wallet (cache written by the caller's save).
  void Clear();
  void ShowCoins(float shown, bool instant, bool forceAll) const;

 private:
  Ludex& owner_;
};

}  // namespace ludex
