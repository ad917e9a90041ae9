/*
 * Plays sales at a bin from the farmer's pile to the coins. The bins differ by two numbers given
 * at creation: itemMin, the size of a batch, and sellWait, which is 0 for selling at once,
 * positive for a timed batch and -1 for a delivery paid later. Price limits and bonuses are set on
 * the bin after it is built but before the first Touch, because the contact starts the trade.
 * Deliveries also live in the prefs under keys made from the bin's name and id, which the restart
 * cases rely on.
 */
#include <gtest/gtest.h>

#include "EconomyWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Prefs.h"
#include "engine/time/TimeSpan.h"
#include "engine/util/Random.h"
#include "game/farm/ExchangePoopBox.h"
#include "game/persistence/TimeManager.h"
#include "game/persistence/UserManager.h"
#include "game/support/AnalyticsFile.h"

namespace {

using farm_test::EconomyTest;
using pondaro::ExchangeObj;

class ExchangeObjTest : public EconomyTest {
 protected:
  int PileCount() { return Pile().PileCount(); }
  // Ends with EconomyTest::Start so that the level points are counted on the new hub too. Tests
  // build their bins again after this call.
  void RestartFarm() {
    Restart("Farm");
    tw.step(2);
    EconomyTest::Start();
  }
};

TEST_F(ExchangeObjTest, ABinThatSellsAtOncePaysEachDropWithinItsPriceRange) {
  Start();
  ExchangeObj& bin = Bin("Bin", {0, 0}, 0, 0);
  bin.minValue = 1;
  bin.maxValue = 4;
  SetCoins(0);
  Carry("Carrot", 3, 5);
  Touch(bin);
  EXPECT_EQ(Coins(), 12);  // 5 limited to 4, three times
  EXPECT_EQ(PileCount(), 0);
  EXPECT_EQ(Played("Clink"), 3);
  // The stored user data already holds the new amount, although the test raised no save event.
  EXPECT_EQ(Pref(pondaro::UserManager::keyUserData).find("\"amount\":12") != std::string::npos,
            true);
}

TEST_F(ExchangeObjTest, WithNoPriceRangeADropPaysARandomShareOfItsValueNotNothing) {
  Start();
  ExchangeObj& bin = Bin("Bin", {0, 0}, 0, 0);
  SetCoins(0);
  // A fixed seed makes the random shares repeat from run to run. Ten drops worth 10 each give the
  // upper bound of 100.
  engine::random().seed(3);
  Carry("Carrot", 10, 10);
  Touch(bin);
  EXPECT_GT(Coins(), 0);
  EXPECT_LE(Coins(), 100);
  EXPECT_EQ(PileCount(), 0);
}

TEST_F(ExchangeObjTest, ABatchOfTheWantedItemSellsAfterItsWaitWithTheBuildingsBonus) {
  Start();
  pondaro::UpgradableControl& house = Building("House", {0, 0, 0});
  house.currentconfig = 2;
  ExchangeObj& bin = Bin("Crate", {0, 0}, 3, 0.5f);
  bin.minValue = 1;
  bin.maxValue = 100;
  bin.extraValue = 20;
  bin.upgradeObj = &house;
  bin.getItems = {engine::AssetRef<pondaro::ItemObj>("Items/Carrot")};
  // Chooses the wanted item again now that getItems is filled; with one entry it can only be the
  // carrot.
  bin.ResetExchange();
  EXPECT_EQ(bin.BatchBonus(), 26);
  SetCoins(0);
  Carry("Grass", 1, 3);
  Touch(bin);
  EXPECT_EQ(PileCount(), 1);  // not the wanted item
  LeaveBin();
  Pile().UnpileAll();
  Carry("Carrot", 2, 5);
  Touch(bin);
  EXPECT_EQ(Label(bin), "2/3");
  EXPECT_EQ(bin.pile->PileCount(), 2);
  EXPECT_EQ(Coins(), 0);
  LeaveBin();
  Carry("Carrot", 2, 5);
  Touch(bin);
  // Two drops wait and two more are offered: the bin takes one to reach its batch of 3, and one
  // stays with the farmer.
  EXPECT_EQ(bin.pile->PileCount(), 3);  // at most the batch
  EXPECT_EQ(PileCount(), 1);
  for (pondaro::DropItemControl* d : bin.pile->ReturnPile())
    EXPECT_EQ(d->type, pondaro::DropItemControl::types::picked);
  tw.run(2.5f);
  // Three carrots at 5 make 15, and the bonus of 26 is paid once for the batch, 41 in all. The
  // analytics line below reports the 15 without the bonus.
  EXPECT_EQ(Coins(), 3 * 5 + 26);
  EXPECT_FALSE(bin.close);
  const std::vector<std::string> sent = game_test::AnalyticsLines();
  ASSERT_FALSE(sent.empty());
  const auto line = engine::parseJson(sent.back());
  ASSERT_TRUE(line.has_value()) << sent.back();
  EXPECT_EQ(engine::jsonString(*line, "event"), "Exchange") << sent.back();
  EXPECT_NE(sent.back().find(R"("itemAmount":15)"), std::string::npos) << sent.back();
  EXPECT_NE(sent.back().find(R"("name":"Crate")"), std::string::npos) << sent.back();
}

// Two drops are short of the batch of 3, so nothing sells and they wait in the bin. When the
// farmer returns with an empty pile, the same contact moves them the other way.
TEST_F(ExchangeObjTest, AnEmptyPileTakesBackWhatWaitsInTheBinUntilTheBatchIsFull) {
  Start();
  ExchangeObj& bin = Bin("Crate", {0, 0}, 3, 0.5f);
  Carry("Carrot", 2, 5);
  Touch(bin);
  EXPECT_EQ(bin.pile->PileCount(), 2);
  LeaveBin();
  tw.run(1);  // the drops may be taken again
  Touch(bin);
  EXPECT_EQ(PileCount(), 2);
  EXPECT_EQ(bin.pile->PileCount(), 0);
}

TEST_F(ExchangeObjTest, ADeliveryIsPaidOnlyAfterTheReloadPeriodAcrossRestarts) {
  Start();
  SetCoins(0);
  // The fixed id 5 lets the bin built after each restart find the same keys, such as Bin#5_value.
  ExchangeObj* bin = &Bin("Bin", {0, 0}, 2, -1, 5);
  bin->minValue = 1;
  bin->maxValue = 100;
  bin->extraValue = 10;
  Carry("Carrot", 2, 5);
  Touch(*bin);
  tw.run(1);
  EXPECT_EQ(bin->reward, 10);
  EXPECT_TRUE(bin->close);
  EXPECT_EQ(Label(*bin), "\nOn Delivery!");
  EXPECT_EQ(engine::prefs().getInt("Bin#5_value"), 10);
  LeaveBin();
  Touch(*bin);
  EXPECT_EQ(Coins(), 0);

  struct Step {
    int minutes;  // the clock moves on before the restart
    bool open;
    int coins;  // after the farmer bumps it
  };
  // The minutes add up: the first restart comes 10 minutes after the delivery and finds it closed,
  // the second at 35 minutes and finds it open. The 20 coins are the reward of 10 plus extraValue
  // of 10.
  const Step steps[] = {{10, false, 0}, {25, true, 20}};
  for (const Step& s : steps) {
    LeaveBin();
    tw.advanceClock(engine::TimeSpan::fromMinutes(s.minutes));
    RestartFarm();
    bin = &Bin("Bin", {0, 0}, 2, -1, 5);
    bin->minValue = 1;
    bin->maxValue = 100;
    bin->extraValue = 10;
    bin->getItems = {engine::AssetRef<pondaro::ItemObj>("Items/Carrot")};
    bin->GetData();
    bin->ResetExchange();  // a new wanted item does not open a pending delivery
    EXPECT_EQ(bin->close, !s.open) << s.minutes;
    EXPECT_EQ(bin->reward, 10) << s.minutes;
    Touch(*bin);
    EXPECT_EQ(Coins(), s.coins) << s.minutes;
  }
  // Paying clears the reward and both keys, so the delivery cannot be paid again after another
  // restart.
  EXPECT_EQ(bin->reward, 0);
  EXPECT_FALSE(engine::prefs().hasKey("Bin#5_value"));
  EXPECT_FALSE(engine::prefs().hasKey("Bin#5_wait"));
}

TEST_F(ExchangeObjTest, AfterARestartABinThatSellsAtOnceIsOpen) {
  Start();
  RestartFarm();
  ExchangeObj& bin = Bin("Bin", {0, 0}, 0, 0);
  EXPECT_FALSE(bin.close);
  SetCoins(0);
  Carry("Carrot", 1, 5);
  Touch(bin);
  // Either of the two sounds will do, so their counts are summed.
  EXPECT_GT(Played("Coins") + Played("Bounce"), 0);
  EXPECT_EQ(PileCount(), 0);
}

TEST_F(ExchangeObjTest, AWaitingBinRefusesDropsAndTheyStayWithTheFarmer) {
  Start();
  ExchangeObj& bin = Bin("Bin", {0, 0}, 2, -1);
  Carry("Carrot", 2, 5);
  Touch(bin);
  tw.run(1);
  LeaveBin();
  Carry("Carrot", 3, 5);
  Touch(bin);
  EXPECT_EQ(PileCount(), 3);
  // Still the first delivery, 2 times 5; the three refused carrots add nothing.
  EXPECT_EQ(bin.reward, 10);
}

TEST_F(ExchangeObjTest, BinsOfOneTemplateKeepTheirDeliveriesApartAndTheFirstTakesTheOldKeys) {
  Start();
  // These keys carry no id. The first bin is expected to take over the 40 and remove them, so the
  // second starts from 0.
  engine::prefs().setInt("Bin_value", 40);
  pondaro::TimeManager::SetDate("Bin_wait", 0, 1);
  ExchangeObj& first = Bin("Bin", {0, 0}, 2, -1);
  ExchangeObj& second = Bin("Bin", {4, 0}, 2, -1);
  EXPECT_NE(first.binId, second.binId);
  EXPECT_GT(first.binId, 0);
  EXPECT_EQ(first.reward, 40);
  EXPECT_EQ(second.reward, 0);
  EXPECT_FALSE(engine::prefs().hasKey("Bin_value"));
  EXPECT_FALSE(engine::prefs().hasKey("Bin_wait"));
  Carry("Carrot", 2, 7);
  Touch(second);
  tw.run(1);
  EXPECT_EQ(second.reward, 14);
  EXPECT_EQ(engine::prefs().getInt(first.ValueKey()), 40);
  EXPECT_EQ(engine::prefs().getInt(second.ValueKey()), 14);
  const pondaro::StoreDataClass record = second.ReturnData();
  ASSERT_EQ(record.i.size(), 5u);
  // The record's fifth number is the bin's id, which ties a saved bin to its own delivery keys.
  EXPECT_EQ(record.i[4], second.binId);
}

// A box that counts what its intake feeds it.
class FedBox : public engine::Component {
 public:
  int count = 0;
  template <class V>
  void fields(V&) {}
  void AddPoop() { ++count; }
};

// The intake does not know the FedBox type, so the method is offered under the name "AddPoop" for
// it to call.
ENGINE_REGISTER_COMPONENT(FedBox, "FedBox") { b.op("AddPoop", &FedBox::AddPoop); }

TEST_F(ExchangeObjTest, ThePoopBoxIntakeTakesOnlyDroppingsAndFeedsTheBoxWithoutCoins) {
  Start();
  SetCoins(0);
  auto& intake = Bin<pondaro::ExchangePoopBox>("PoopBox", {0, 0}, 0, 0);
  auto* box = intake.gameObject().addComponent<FedBox>();
  Carry("Carrot", 1, 5);
  // The id is passed explicitly so that the drops carry the one the intake accepts. The carrot is
  // already on the pile, so the intake has to pick out the droppings and leave it.
  Carry("Poop", 2, 1, pondaro::ExchangePoopBox::kDroppingId);
  Touch(intake);
  EXPECT_EQ(box->count, 2);
  EXPECT_EQ(PileCount(), 1);  // the carrot stays
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Label(intake), "0/0");
}

}  // namespace
