#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "GameRun.h"
#include "engine/storage/Prefs.h"

namespace {

// Played on a 540 x 960 screen: the farmer walks up out of the field and right into the dressing
// tent, which opens the wardrobe on its hats. Tabs run along one row, the first tiles below them.
namespace steps {
constexpr const char* kStart = "clock set 2026-12-23T10:00:00\nwait 10f\n";
constexpr const char* kQuit = "focus lost\nwait 5f\nquit\n";
constexpr const char* kToTheTent =
    "keydown Up\nwait 120f\nkeyup Up\nkeydown Right\nwait 110f\nkeyup Right\nwait 1.5s\n";
constexpr const char* kClothTab = "tap 70 362\nwait 0.5s\n";
constexpr const char* kThirdTile = "tap 311 270\nwait 0.5s\n";
constexpr const char* kDone = "tap 270 80\nwait 1s\n";
}  // namespace steps

class WardrobeSessionTest : public e2e::GameRun {
 protected:
  WardrobeSessionTest() { AfterTheTutorial(40); }
  // Gives the wallet exactly `coins` between runs (the first start of a farm may fill it).
  void SetCoins(int coins) {
    const std::string user =
        std::regex_replace(User(), std::regex(R"("name":"Coins","id":8,"amount":-?\d+)"),
                           R"("name":"Coins","id":8,"amount":)" + std::to_string(coins));
    Prefs()->setString("UserData", user);
  }
  int Owned(const std::string& name) { return e2e::OwnedIn(User(), name); }
  std::string Worn() {
    const std::string user = User();
    std::smatch m;
    return std::regex_search(user, m, std::regex(R"("currentCosmetics":\[([^\]]*)\])")) ? m[1].str()
                                                                                        : "";
  }
};

TEST_F(WardrobeSessionTest, AHatBoughtInTheTentIsPaidWornAndKeptAfterARestart) {
  using namespace steps;
  ASSERT_EQ(Play(std::string(kStart) + "wait 1s\n" + kQuit), 0) << Log();
  SetCoins(40);
  ASSERT_EQ(Play(std::string(kStart) + kToTheTent + kThirdTile + kDone + kQuit), 0) << Log();
  std::string log = Log();
  EXPECT_EQ(e2e::Count(log, "MenuManager.QuickMenuCall DressUp"), 1) << log;
  EXPECT_EQ(e2e::Count(log, "SellItem Wardrobe"), 1) << log;
  // The straw hat costs 25 of the 40 coins.
  EXPECT_EQ(Owned("StrawHat"), 1) << User();
  EXPECT_EQ(Owned("Coins"), 15) << User();
  EXPECT_NE(Worn().find(R"("Farmer_Hat_Straw")"), std::string::npos) << User();
  EXPECT_EQ(Worn().find(R"("Farmer_Hat_Cap")"), std::string::npos) << User();

  // Overalls cost 35: 20 short, so the second run is refused and changes nothing.
  ASSERT_EQ(Play(std::string(kStart) + kToTheTent + kClothTab + kThirdTile + kDone + kQuit), 0)
      << Log();
  log = Log();
  EXPECT_EQ(e2e::Count(log, "Insufficient currency "), 1) << log;
  EXPECT_EQ(Owned("Overalls"), 0) << User();
  EXPECT_EQ(Owned("Coins"), 15) << User();

  // With enough coins, the overalls join the straw hat bought in the first run.
  SetCoins(50);
  ASSERT_EQ(Play(std::string(kStart) + kToTheTent + kClothTab + kThirdTile + kDone + kQuit), 0)
      << Log();
  EXPECT_EQ(Owned("Overalls"), 1) << User();
  EXPECT_EQ(Owned("Coins"), 15) << User();
  EXPECT_NE(Worn().find(R"("Farmer_Hat_Straw")"), std::string::npos) << User();
  EXPECT_NE(Worn().find(R"("Farmer_Cloth_Overalls")"), std::string::npos) << User();
  EXPECT_EQ(Owned("StrawHat"), 1) << User();
}

}  // namespace
