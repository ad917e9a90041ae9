/*
 * Keeps the player's coin balance, estimates what play time earns and settles that estimate
 * against the service's answers. Restore loads the last known state from the cache, EarnStop and
 * EarnCheckpoint add local estimates for display, and CheckCoins replaces them with the confirmed
 * balance. CheckActive switches earning on or off, and while it is off both earning methods return
 * 0.
 */
#include "ludex/LudexWallet.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Text.h"
#include "ludex/Ludex.h"
#include "ludex/LudexScreens.h"
#include "sdk/core/LudexCache.h"
#include "sdk/core/LudexContents.h"

namespace ludex {

using engine::text::floatToText;

void LudexWallet::Restore() {
  coins = LudexCache::GetCoins();
  pastCoins = LudexCache::GetPastCoins();
  pendingCoins = LudexCache::GetPendingCoins();
  coinsMaxStart = LudexCache::GetCoinsMaxStart();
  coinsMaxCheckpoint = LudexCache::GetCoinsMaxCheckpoint();
  coinsMaxTotal = LudexCache::GetCoinsMaxTotal();
  redeemRate = LudexCache::GetRedeemRate();
  // A negative pending amount from the cache is reset and written back, so it cannot lower the
  // balance shown.
  if (pendingCoins < 0) {
    pendingCoins = 0;
    LudexCache::SetPendingCoins(0, true);
  }
}

// With a start limit of 10, 5 per checkpoint and a total of 30, two checkpoints allow 20, while
// five would give 35 and are held to 30.
float LudexWallet::Cap(size_t checkpointCount) const {
  const double cap = static_cast<double>(coinsMaxStart) +
                     static_cast<double>(checkpointCount) * static_cast<double>(coinsMaxCheckpoint);
  return static_cast<float>(std::min(static_cast<double>(coinsMaxTotal), cap));
}

void LudexWallet::ShowCoins(float shown, bool instant, bool forceAll) const {
  if (LudexScreens* ui = LudexScreens::installed()) ui->SetCoins(shown, instant, forceAll);
}

float LudexWallet::EarnStop(int64_t seconds, size_t checkpointCount, bool preserve) {
  if (!active) return 0;
  Ludex::logger().Info("Session time seems ok");
  // At a rate of 4, 90 seconds earn 6 coins, unless the cap is lower.
  const float earned = std::min(
      static_cast<float>(seconds) / 60.0f * static_cast<float>(redeemRate), Cap(checkpointCount));
  pendingCoins = std::max(0.0f, pendingCoins + earned);
  ShowCoins(coins + pendingCoins, true, preserve);
  return earned;
}

float LudexWallet::EarnCheckpoint(int64_t seconds, size_t checkpointCount) {
  if (!active) return 0;
  Ludex::logger().Info("Session checkpoint time seems ok");
  const float earned = static_cast<float>(seconds) / 60.0f * static_cast<float>(redeemRate);
  // Here the cap limits the running sum, not the single gain: with a cap of 20, 18 plus 5 becomes
  // 20, yet 5 is returned.
  checkpointCoins = std::min(std::max(0.0f, checkpointCoins + earned), Cap(checkpointCount));
  ShowCoins(coins + checkpointCoins, true, false);
  return earned;
}

// Limits, rate and checkpointCoins are left as they are.
void LudexWallet::Clear() {
  LudexCache::SetCoins(0);
  LudexCache::SetPastCoins(0);
  LudexCache::SetPendingCoins(0);
  coins = pastCoins = pendingCoins = 0;
}

// Limits missing from the answer keep their values, and limits and rate are cached even when the
// answer has no balance.
void LudexWallet::CheckCoins(const LudexContents& contents, bool instant) {
  if (contents.coins_max_start) coinsMaxStart = *contents.coins_max_start;
  if (contents.coins_max_checkpoint) coinsMaxCheckpoint = *contents.coins_max_checkpoint;
  if (contents.coins_max_total) coinsMaxTotal = *contents.coins_max_total;
  if (contents.rate) redeemRate = *contents.rate;
  LudexCache::SetCoinsMaxStart(coinsMaxStart);
  LudexCache::SetCoinsMaxCheckpoint(coinsMaxCheckpoint);
  LudexCache::SetCoinsMaxTotal(coinsMaxTotal);
  LudexCache::SetRedeemRate(redeemRate, true);
  if (!contents.coins) return;
  const float answer = *contents.coins;
  if (pendingCoins > 0) {
    // Whole coins are compared, and the small margin absorbs float error: 11.99995 counts as 12.
    const double expected = std::floor(static_cast<double>(coins + pendingCoins) + 0.0001);
    if (expected != std::floor(static_cast<double>(answer) + 0.0001)) {
      Ludex::logger().Warn("Invalid pending coins, had " + floatToText(pendingCoins) +
                           ", difference: " + floatToText(answer - (coins + pendingCoins)));
    } else {
      Ludex::logger().Info("Pending coins matched expected");
    }
    // The estimate is dropped whether or not it matched, since the answer replaces it; keeping it
    // would count those coins twice.
    pendingCoins = 0;
  }
  // Must run before coins is overwritten, or the previous balance is lost.
  pastCoins = coins;
  coins = answer;
  LudexCache::SetPastCoins(pastCoins);
  LudexCache::SetCoins(coins);
  LudexCache::SetPendingCoins(pendingCoins, true);
  ShowCoins(coins, instant, false);
  Ludex::logger().Info("Wallet has " + floatToText(coins) + " Ludex Coins");
}

// An answer without the flag changes nothing.
void LudexWallet::CheckActive(const LudexContents& contents) {
  if (!contents.active) return;
  LudexScreens* ui = LudexScreens::installed();
  if (!*contents.active) {
    Ludex::logger().Warn("Marketplace set to inactive, hiding buttons, sessions do not award LC");
    if (owner_.createMarketOn == CreateMarket::OnInit && ui != nullptr) ui->DestroyActive();
  }
  active = *contents.active;
  if (ui != nullptr) ui->SetButtonsActive(active);
  LudexCache::SetActive(active, true);
}

}  // namespace ludex
