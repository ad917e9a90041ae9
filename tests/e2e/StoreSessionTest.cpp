#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/storage/Prefs.h"

namespace {

// Played by taps on a 540 x 960 screen: the "Seeds" button opens the seed store, whose first
// tile is the carrot; its "Pets" tab offers the egg, which is spawned at the farmer and closes
// the store. The farmer then waits out the egg and walks into it.
namespace steps {
constexpr const char* kStart = "clock set 2026-12-23T10:00:00\nwait 10f\n";
constexpr const char* kQuit = "focus lost\nwait 5f\nquit\n";
constexpr const char* kBuySeeds = "tap 88 120\nwait 1s\ntap 112 595\nwait 1s\n";
constexpr const char* kBuyEgg = "tap 265 666\nwait 1s\ntap 112 595\nwait 1s\n";
constexpr const char* kEggRipens = "clock +31m\nwait 1.5s\n";
constexpr const char* kHatch =
    "keydown Down\nwait 30f\nkeyup Down\nwait 5f\nkeydown Left\nwait 40f\nkeyup Left\nwait 6s\n";

// From the start out of the field and east to the farm shop's counter beside the path, which
// opens the shop; its first tile is the fence, spawned beside the farmer at (1.87, -0.42) with
// this seed.
constexpr const char* kToTheShop =
    "keydown Up\nwait 75f\nkeyup Up\nwait 5f\nkeydown Right\nwait 70f\nkeyup Right\nwait 1s\n";
constexpr const char* kBuyFence = "tap 112 595\nwait 1s\n";
constexpr const char* kCloseShop = "tap 493 755\nwait 1s\n";
// A long press on the post picks it up; a short swipe west drags it two cells and the tick puts
// it down at the path's edge.
constexpr const char* kMoveFence =
    "press 193 470\nwait 1.2s\nrelease 193 470\nwait 0.5s\n"
    "press 270 750\nwait 2f\nmove 140 750\nwait 8f\nrelease 140 750\nwait 0.5s\n"
    "tap 362 408\nwait 1s\n";
// Picked up where it was put down, and sold back from the editing panel.
constexpr const char* kSellFence =
    "press 33 415\nwait 1.2s\nrelease 33 415\nwait 0.5s\ntap 270 410\nwait 1s\n";
}  // namespace steps

class StoreSessionTest : public e2e::GameRun {
 protected:
  StoreSessionTest() {
    auto prefs = Prefs();
    prefs->setInt("TutorialFinished", 1);
    prefs->setInt("RateUsCheck", 1);
    // A wallet, and carrot seeds and the egg on offer.
    prefs->setString("UserData", R"({"itemsList":[)"
                                 R"({"name":"Coins","id":8,"amount":0,"isUnlock":true},)"
                                 R"({"name":"Carrot","id":2,"amount":0,"isUnlock":true},)"
                                 R"({"name":"Egg","id":6,"amount":0,"isUnlock":true}],)"
                                 R"("currentCosmetics":[]})");
  }
  // The egg is spawned at a random point beside the farmer; this seed puts it on the walk of
  // kHatch, so the run is the same every time.
  int Play(const std::string& script) { return GameRun::Play(script, "--dev --seed 6"); }
  // The amount the user data holds of an item, or -1.
  // The fence posts' records in the farm file.
  std::vector<std::string> Fences() const {
    const std::string farm = Farm();
    const std::regex record(R"(\{"i":\[[-\d,]*\],"f":\[\],"s":\["Fence"\]\})");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(farm.begin(), farm.end(), record);
         it != std::sregex_iterator(); ++it) {
      found.push_back(it->str());
    }
    return found;
  }
  int Owned(const std::string& name) {
    const std::string user = Prefs()->getString("UserData", "");
    std::smatch m;
    const std::regex amount("\"name\":\"" + name + R"(","id":\d+,"amount":(-?\d+))");
    return std::regex_search(user, m, amount) ? std::stoi(m[1]) : -1;
  }
};

TEST_F(StoreSessionTest, WhatThePlayerBoughtAndHatchedIsWhatTheFilesHold) {
  using namespace steps;
  ASSERT_EQ(Play(std::string(kStart) + "wait 2s\n" + kQuit), 0) << Log();
  const int coins = Owned("Coins");
  ASSERT_GE(coins, 15) << Prefs()->getString("UserData", "");
  const int ducks = e2e::Count(Farm(), R"("s":["Duck",)");
  const int eggs = e2e::Count(Farm(), R"("s":["Egg",)");

  ASSERT_EQ(Play(std::string(kStart) + kBuySeeds + kBuyEgg + kEggRipens + kHatch + kQuit), 0)
      << Log();
  const std::string log = Log();
  EXPECT_EQ(e2e::Count(log, "SellItem Seeds"), 1) << log;
  EXPECT_EQ(e2e::Count(log, "SellItem Egg Pets"), 1) << log;
  // Five seeds for 5 coins, one egg for 10.
  EXPECT_EQ(Owned("Carrot"), 5);
  EXPECT_EQ(Owned("Coins"), coins - 15);
  EXPECT_EQ(Prefs()->getInt("HatchedEggCount", 0), 1);
  const std::string farm = Farm();
  EXPECT_EQ(e2e::Count(farm, R"("s":["Duck",)"), ducks + 1) << farm;
  EXPECT_EQ(e2e::Count(farm, R"("s":["Egg",)"), eggs) << "the hatched egg is gone: " << farm;
  // A bought egg at level 0 hatches a grade 0 duck, named after its kind.
  const std::regex hatched(R"(\{"i":\[0,[-\d,]*\],"f":\[\],"s":\["Duck","Duck"\]\})");
  EXPECT_EQ(std::distance(std::sregex_iterator(farm.begin(), farm.end(), hatched),
                          std::sregex_iterator()),
            1)
      << farm;
  const std::string inventory = Inventory();

  // A restart finds exactly that: the duck, the seeds, the coins, the tools.
  ASSERT_EQ(Play(std::string(kStart) + "wait 30f\n" + kQuit), 0) << Log();
  EXPECT_EQ(e2e::Count(Farm(), R"("s":["Duck","Duck"])"), 1) << Farm();
  EXPECT_EQ(e2e::Count(Farm(), R"("s":["Egg",)"), eggs) << Farm();
  EXPECT_EQ(Owned("Carrot"), 5);
  EXPECT_EQ(Owned("Coins"), coins - 15);
  EXPECT_EQ(Prefs()->getInt("HatchedEggCount", 0), 1);
  EXPECT_EQ(Inventory(), inventory);
}

TEST_F(StoreSessionTest, AFenceBoughtPlacedMovedAndSoldIsWhatTheFilesHold) {
  using namespace steps;
  Prefs()->setString("UserData", R"({"itemsList":[)"
                                 R"({"name":"Coins","id":8,"amount":0,"isUnlock":true},)"
                                 R"({"name":"Fence","id":10,"amount":0,"isUnlock":true}],)"
                                 R"("currentCosmetics":[]})");
  ASSERT_EQ(Play(std::string(kStart) + "wait 2s\n" + kQuit), 0) << Log();
  const int coins = Owned("Coins");
  ASSERT_GE(coins, 20) << Prefs()->getString("UserData", "");
  const std::vector<std::string> authored = Fences();
  const std::string inventory = Inventory();

  // Bought for 20 and put down two cells west, on the origin of cell (0, -1).
  ASSERT_EQ(Play(std::string(kStart) + kToTheShop + kBuyFence + kMoveFence + kQuit), 0) << Log();
  EXPECT_EQ(e2e::Count(Log(), "SellItem Fence General"), 1) << Log();
  EXPECT_EQ(Owned("Coins"), coins - 20);
  std::vector<std::string> fences = Fences();
  ASSERT_EQ(fences.size(), authored.size() + 1) << Farm();
  EXPECT_EQ(e2e::Count(Farm(), R"({"i":[20,0,-100,)"), 1) << "moved and snapped: " << Farm();
  EXPECT_EQ(e2e::Count(Farm(), R"({"i":[20,187,-42,)"), 0) << "not where it was bought";

  // After a restart it is still there; sold back for three quarters of its price.
  ASSERT_EQ(Play(std::string(kStart) + kToTheShop + kCloseShop + kSellFence + kQuit), 0) << Log();
  EXPECT_EQ(Owned("Coins"), coins - 20 + 15);
  EXPECT_EQ(Fences(), authored) << Farm();

  // A restart finds exactly that.
  ASSERT_EQ(Play(std::string(kStart) + "wait 30f\n" + kQuit), 0) << Log();
  EXPECT_EQ(Owned("Coins"), coins - 5);
  EXPECT_EQ(Fences(), authored) << Farm();
  EXPECT_EQ(Inventory(), inventory);
}

}  // namespace
