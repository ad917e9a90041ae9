/*
 * Feeds parsed service answers to the wallet and the device and checks what changes in memory, in
 * the cache and on the recorded screens. An answer goes from JSON text through the answer helper
 * into the same contents type for each check. Much depends on the difference between a member that
 * is absent, one that is null and one that has a value.
 */
#include <gtest/gtest.h>

#include "engine/json/JsonRecord.h"
#include "sdk/LudexTestKit.h"
#include "sdk/core/InitializeContents.h"

namespace ludex {
namespace {

class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LudexCache::SetDeviceKey("dk", true);
    // Installed before the SDK starts, so that the recorder is in place from the first call on.
    LudexScreens::install(screens);
    ludex = sdk.start();
    LudexNetwork::Pause();
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value.
  static InitializeContents answer(const std::string& json) {
    InitializeContents contents;
    EXPECT_TRUE(engine::fromJson(*engine::parseJson(json), contents)) << json;
    return contents;
  }
  // Declared before sdk, so it is destroyed after it.
  std::shared_ptr<testkit::RecordingScreens> screens =
      std::make_shared<testkit::RecordingScreens>();
  testkit::LudexWorld sdk;
  Ludex* ludex = nullptr;
};

// The expected balance is coins plus pending, and the logged difference is the answer minus that:
// 149 - 150 is -1. A rounding error such as 150.00005 still counts as a match. With nothing
// pending, the new balance is simply reported, even when it drops from 100 to 10. The answer wins
// in each case, and the pending coins are cleared in the wallet and the cache.
TEST_F(WalletTest, AnswerConfirmsOrCorrectsThePendingCoins) {
  struct Case {
    float coins, pending;
    std::string answer;
    float confirmed;
    std::string line;
  };
  const Case cases[] = {
      {100, 50, R"({"coins":150})", 150, "[Ludex] Pending coins matched expected"},
      {100, 50, R"({"coins":149})", 149, "[Ludex] Invalid pending coins, had 50, difference: -1"},
      {100, 50, R"({"coins":150.00005})", 150.00005f, "Pending coins matched expected"},
      {100, 0, R"({"coins":10})", 10, "[Ludex] Wallet has 10 Ludex Coins"},
      {100, 30, R"({"error":false})", 0, "difference: -130"},  // no member reads as 0
  };
  for (const Case& c : cases) {
    ludex->wallet().coins = c.coins;
    ludex->wallet().pendingCoins = c.pending;
    engine::LogCapture log;
    ludex->wallet().CheckCoins(answer(c.answer));
    EXPECT_TRUE(log.contains(c.line)) << c.answer;
    EXPECT_EQ(ludex->wallet().coins, c.confirmed);
    EXPECT_EQ(ludex->wallet().pastCoins, c.coins);
    EXPECT_EQ(ludex->wallet().pendingCoins, 0);
    EXPECT_EQ(LudexCache::GetCoins(), c.confirmed);
    EXPECT_EQ(LudexCache::GetPendingCoins(), 0);
    EXPECT_EQ(screens->coins.back(), c.confirmed);
  }
}

// Null means that the answer carries no balance, so coins and pending coins stay as they are,
// whereas an absent member would read as 0. The rules in the same answer are still applied.
TEST_F(WalletTest, NullBalanceChangesOnlyTheRules) {
  ludex->wallet().coins = 70;
  ludex->wallet().pendingCoins = 5;
  ludex->wallet().CheckCoins(answer(
      R"({"coins":null,"rate":120,"coins_max_start":30,"coins_max_checkpoint":5,"coins_max_total":90})"));
  EXPECT_EQ(ludex->wallet().coins, 70);
  EXPECT_EQ(ludex->wallet().pendingCoins, 5);
  EXPECT_EQ(ludex->wallet().redeemRate, 120);
  EXPECT_EQ(LudexCache::GetRedeemRate(), 120);
  EXPECT_EQ(LudexCache::GetCoinsMaxStart(), 30);
  EXPECT_EQ(LudexCache::GetCoinsMaxCheckpoint(), 5);
  EXPECT_EQ(LudexCache::GetCoinsMaxTotal(), 90);
  ludex->wallet().CheckCoins(answer(R"({"coins":null})"));
  EXPECT_EQ(ludex->wallet().redeemRate, 120) << "absent rules keep their values";
}

// Without a list the screens get US and MX; a given list is split at the commas and trimmed. The
// exact sizes also show that starting the SDK sent no countries or button states of its own.
TEST_F(WalletTest, MarketDataGoesToTheScreens) {
  ludex->device().CheckCountries(answer("{}"));
  ludex->device().CheckCountries(answer(R"({"countries":"BR, PT ,ES"})"));
  ASSERT_EQ(screens->countries.size(), 2u);
  EXPECT_EQ(screens->countries[0], (std::vector<std::string>{"US", "MX"}));
  EXPECT_EQ(screens->countries[1], (std::vector<std::string>{"BR", "PT", "ES"}));
  ludex->device().CheckNotifications(answer("{}"));
  EXPECT_EQ(screens->notifications.back(), 0);

  engine::LogCapture log;
  ludex->wallet().CheckActive(answer(R"({"active":false})"));
  EXPECT_FALSE(ludex->wallet().active);
  EXPECT_EQ(screens->buttonsActive.back(), false);
  EXPECT_TRUE(
      log.contains("Marketplace set to inactive, hiding buttons, sessions do not award LC"));
  ludex->wallet().CheckActive(answer("{}"));
  EXPECT_EQ(screens->buttonsActive.size(), 1u) << "an answer without active changes nothing";
}

// Coins belong to the device key, so a new key resets both balances, and the change survives
// unloading the cache. An empty key is ignored and the current one kept.
TEST_F(WalletTest, RenewedDeviceKeyStartsTheWalletAgain) {
  ludex->wallet().coins = 40;
  ludex->wallet().pendingCoins = 3;
  ludex->device().OnUIRenew(RenewEvent{"renewed"});
  EXPECT_EQ(ludex->device().deviceKey, "renewed");
  EXPECT_EQ(ludex->wallet().coins, 0);
  EXPECT_EQ(ludex->wallet().pendingCoins, 0);
  LudexCache::Unload();
  EXPECT_EQ(LudexCache::GetDeviceKey(), "renewed");
  EXPECT_EQ(LudexCache::GetCoins(), 0);
  ludex->device().OnUIRenew(RenewEvent{""});
  EXPECT_EQ(ludex->device().deviceKey, "renewed");
}

}  // namespace
}  // namespace ludex
