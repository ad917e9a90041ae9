#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"
#include "engine/storage/Prefs.h"

namespace {

// A new farm played on a 540 x 960 screen, in runs that each start with the farmer in the field.
// The tool button at the bottom right steps Hand, Sickle, Seeder, WateringCan, Basket, Hoe, Hammer.
namespace steps {
constexpr const char* kStart = "clock set 2026-12-23T10:00:00\nwait 10f\n";
constexpr const char* kQuit = "focus lost\nwait 5f\nquit\n";
constexpr const char* kNextTool = "tap 445 120\nwait 10f\n";
// With the basket the farmer brushes the ripe tomato to its left and takes what drops.
constexpr const char* kHarvest = "keydown Left\nwait 65f\nkeyup Left\nwait 1s\n";
// Back out of the field, up the road past the well, to the bin beside the farmhouse.
constexpr const char* kToTheBin =
    "keydown Right\nwait 65f\nkeyup Right\nkeydown Up\nwait 60f\nkeyup Up\n"
    "keydown Left\nwait 45f\nkeyup Left\nkeydown Up\nwait 200f\nkeyup Up\n"
    "keydown Right\nwait 15f\nkeyup Right\nkeydown Up\nwait 240f\nkeyup Up\n"
    "keydown Left\nwait 50f\nkeyup Left\nwait 2s\n";
// Out of the farmhouse's repair area and back into it, hammer in hand; its popup's button pays.
constexpr const char* kRepairHouse =
    "keydown Down\nwait 25f\nkeyup Down\nkeydown Right\nwait 30f\nkeyup Right\n"
    "keydown Up\nwait 30f\nkeyup Up\nwait 1.5s\ntap 270 315\nwait 2s\n";
// The reward popup's button.
constexpr const char* kGreat = "tap 270 320\nwait 1.5s\n";
// Into the dressing tent; the third hat is the straw hat; then "Done".
constexpr const char* kBuyStrawHat =
    "keydown Up\nwait 120f\nkeyup Up\nkeydown Right\nwait 110f\nkeyup Right\nwait 1.5s\n"
    "tap 311 270\nwait 0.5s\ntap 270 80\nwait 1s\n";
// Down the path out of the field into the locked field below, paid for while standing there.
constexpr const char* kPayTheSouthField =
    "keydown Left\nwait 12f\nkeyup Left\nkeydown Down\nwait 210f\nkeyup Down\nwait 15s\n";
}  // namespace steps

class EconomySessionTest : public e2e::GameRun {
 protected:
  EconomySessionTest() {
    // The first start after the tutorial fills the wallet.
    AfterTheTutorial(0);
  }
  int Coins() { return e2e::OwnedIn(User(), "Coins"); }
  int Pref(const std::string& key) { return Prefs()->getInt(key, -1); }
  std::string Analytics() { return e2e::ReadFile(dir.path() / "analytics.jsonl"); }
  static std::string Tools(int steps) {
    std::string taps;
    for (int k = 0; k < steps; ++k) taps += steps::kNextTool;
    return taps;
  }
};

constexpr const char* kHouseRepaired = R"({"i":[0,0,1030,1,)";
constexpr const char* kSouthFieldPaid = R"({"datas":[{"i":[-1],"f":[],"s":[]},)";

TEST_F(EconomySessionTest, HarvestBinRepairLevelHatAndAreaAllSurviveARestart) {
  using namespace steps;
  // Harvest, sell at the bin, repair the farmhouse, rise a level.
  ASSERT_EQ(Play(std::string(kStart) + Tools(4) + kHarvest + kToTheBin + Tools(2) + kRepairHouse +
                 kGreat + kQuit),
            0)
      << Log();
  EXPECT_EQ(e2e::Count(Analytics(), R"("event":"Exchange","parameters":{)"), 1) << Analytics();
  EXPECT_EQ(e2e::Count(Analytics(), R"("name":"Bin")"), 1) << Analytics();
  // 10000 from the first start, the harvest's price, less the 50 of the repair.
  const int earned = Coins() - (10000 - 50);
  EXPECT_GT(earned, 0) << User();
  EXPECT_LE(earned, 20) << User();
  EXPECT_EQ(Pref("UpgradeFarmHouse"), 1);
  EXPECT_EQ(Pref("Level"), 1);
  EXPECT_NE(e2e::OwnedIn(User(), "Wheat"), -1) << "level 1 brings wheat: " << User();
  EXPECT_NE(User().find(R"("name":"Wheat","id":5,"amount":0,"isUnlock":true)"), std::string::npos)
      << User();
  EXPECT_NE(Farm().find(kHouseRepaired), std::string::npos) << Farm();
  const int afterRepair = Coins();

  // A straw hat from the wardrobe.
  ASSERT_EQ(Play(std::string(kStart) + kBuyStrawHat + kQuit), 0) << Log();
  EXPECT_EQ(Coins(), afterRepair - 25);
  EXPECT_EQ(e2e::OwnedIn(User(), "StrawHat"), 1) << User();
  EXPECT_NE(User().find(R"("Farmer_Hat_Straw")"), std::string::npos) << User();

  // The south field, 40 coins paid step by step.
  ASSERT_EQ(Play(std::string(kStart) + kPayTheSouthField + kQuit), 0) << Log();
  EXPECT_EQ(Coins(), afterRepair - 25 - 40);
  EXPECT_NE(Farm().find(kSouthFieldPaid), std::string::npos) << Farm();
  const int level = Pref("Level");
  EXPECT_GE(level, 1);
  const std::string farm = Farm();

  // A restart finds all of it.
  ASSERT_EQ(Play(std::string(kStart) + "wait 1s\n" + kQuit), 0) << Log();
  EXPECT_EQ(Coins(), afterRepair - 25 - 40);
  EXPECT_EQ(Pref("Level"), level);
  EXPECT_EQ(Pref("UpgradeFarmHouse"), 1);
  EXPECT_EQ(e2e::OwnedIn(User(), "StrawHat"), 1) << User();
  EXPECT_NE(User().find(R"("Farmer_Hat_Straw")"), std::string::npos) << User();
  EXPECT_NE(Farm().find(kHouseRepaired), std::string::npos) << Farm();
  EXPECT_NE(Farm().find(kSouthFieldPaid), std::string::npos) << Farm();
  EXPECT_EQ(e2e::Count(Farm(), R"("s":["Crop"])"), e2e::Count(farm, R"("s":["Crop"])"));
}

}  // namespace
