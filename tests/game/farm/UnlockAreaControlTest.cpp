#include <gtest/gtest.h>

#include <string>

#include "AreaWorld.h"
#include "engine/physics/Shape.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/LevelControl.h"

namespace farm_test {
namespace {

using pondaro::UnlockAreaControl;

const std::string kCoinCost = "<color=#FDBF6C>";
const std::string kCoinIcon = "<sprite name=Icon_Coin>";

class UnlockAreaTest : public AreaTest {
 protected:
  // Runs in small frames until the area asks for `price` or less (or the time is up).
  void PayDownTo(int price, float limit = 30) {
    for (float t = 0; t < limit && Area("East").coins.price > price; t += 0.01f) tw.step(1, 0.01f);
  }
  std::string FarmFile() { return File("FarmData"); }
};

TEST_F(UnlockAreaTest, CoinsDrainOneByOneFasterAndFasterAndLeavingKeepsWhatWasPaid) {
  Start();
  SetCoins(500);
  Walk({10, 0});
  EXPECT_EQ(Cost("East"), kCoinCost + "100" + kCoinIcon);
  tw.run(1.9f);
  EXPECT_EQ(Area("East").coins.price, 100) << "the first coin goes after 2 s";
  tw.run(0.15f);
  EXPECT_EQ(Area("East").coins.price, 99);
  EXPECT_EQ(Coins(), 499);
  EXPECT_EQ(Played("Coins"), 1);
  EXPECT_EQ(Cost("East"), kCoinCost + "99" + kCoinIcon);
  // Steps start about 0.39 s apart and speed up to 0.05 s.
  tw.run(0.3f);
  EXPECT_EQ(Area("East").coins.price, 99);
  tw.run(0.15f);
  EXPECT_EQ(Area("East").coins.price, 98);
  PayDownTo(70);
  Walk({0, 0});
  tw.run(2);
  EXPECT_EQ(Area("East").coins.price, 70);
  EXPECT_EQ(Coins(), 470);
  EXPECT_FLOAT_EQ(UnlockAreaControl::time, 0);

  RestartFarm();
  EXPECT_EQ(Area("East").coins.price, 70);
  EXPECT_EQ(Coins(), 470);
  Walk({10, 0});
  EXPECT_EQ(Cost("East"), kCoinCost + "70" + kCoinIcon);
}

// Every coin paid is stored with the area at once: a kill in the middle of paying loses nothing
// and pays nothing twice.
TEST_F(UnlockAreaTest, AKillWhilePayingKeepsTheWalletAndTheAreaInStep) {
  Start();
  SetCoins(500);
  Walk({10, 0});
  PayDownTo(88);
  const int price = Area("East").coins.price;
  const int coins = Coins();
  ASSERT_EQ(price + 400, coins);
  tw.restart();  // no quit: nothing is saved on the way out
  content.reopen();
  ResetStatics();
  LoadScene("Farm");
  tw.step(2);
  EXPECT_EQ(Area("East").coins.price, price);
  EXPECT_EQ(Coins(), coins);
}

TEST_F(UnlockAreaTest, WithoutTheLevelOrTheCoinsNothingIsTaken) {
  struct Case {
    const char* area;
    int level;
    int coins;
    const char* shown;
  };
  const Case cases[] = {
      {"North", 1, 50, "<color=#E895B5>3<sprite name=Heart_Icon>"},
      {"East", 1, 0, "<color=#FDBF6C>100<sprite name=Icon_Coin>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    engine::prefs().setInt("Level", c.level);
    Start();
    SetCoins(c.coins);
    const int before = Area(c.area).coins.price;
    Walk(Area(c.area).transform().position().xy());
    EXPECT_EQ(Cost(c.area), c.shown);
    tw.run(4);
    EXPECT_EQ(Area(c.area).coins.price, before);
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_FLOAT_EQ(UnlockAreaControl::time, 0);
    Walk({0, 0});
  }
}

// The level that gates an area is the level display's, which starts from its authored level when
// nothing is stored; without a display the stored level stands in.
TEST_F(UnlockAreaTest, TheRequiredLevelIsReadFromTheLevelDisplay) {
  struct Case {
    const char* what;
    int displayLevel;  // -1: no level display
    int storedLevel;   // -1: nothing stored
    bool pays;
  };
  const Case cases[] = {
      {"display at the level, nothing stored", 3, -1, true},
      {"display below the level, nothing stored", 1, -1, false},
      {"no display, stored at the level", -1, 3, true},
      {"no display, nothing stored", -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::prefs().deleteAll();
    if (c.storedLevel >= 0) engine::prefs().setInt("Level", c.storedLevel);
    Start();
    if (c.displayLevel >= 0) {
      engine::GameObject* bar = world().createObject("LevelBar", nullptr, false);
      bar->addComponent<pondaro::LevelControl>()->currentLevel = c.displayLevel;
      bar->setActive(true);
      tw.step();
      ASSERT_EQ(pondaro::LevelControl::level, c.displayLevel);
    }
    Area("North").coins.price = 100;  // more than is paid here
    SetCoins(50);
    Walk(Area("North").transform().position().xy());
    EXPECT_EQ(Cost("North"),
              c.pays ? kCoinCost + "100" + kCoinIcon : "<color=#E895B5>3<sprite name=Heart_Icon>");
    tw.run(4);
    const int paid = 50 - Coins();
    EXPECT_EQ(paid > 0, c.pays) << paid;
    EXPECT_EQ(Area("North").coins.price, 100 - paid);
    Walk({0, 0});
  }
  pondaro::LevelControl::level = 0;
}

TEST_F(UnlockAreaTest, PaymentStartsAgainOnlyWhenTheFarmerComesBack) {
  Start();
  SetCoins(0);
  Walk({10, 0});
  tw.run(3);
  SetCoins(10);
  tw.run(3);
  EXPECT_EQ(Area("East").coins.price, 100);
  Walk({0, 0});
  Walk({10, 0});
  tw.run(2.1f);
  EXPECT_EQ(Area("East").coins.price, 99);
}

TEST_F(UnlockAreaTest, APaidAreaPlacesItsObjectsOnceAndStaysHidden) {
  Start();
  SetCoins(10);
  Area("East").coins.price = 2;
  Walk({10, 0});
  tw.run(2.6f);
  EXPECT_EQ(Cost("East"), kCoinCost + "Free " + kCoinIcon);
  UnlockAreaControl& east = Area("East");
  EXPECT_EQ(east.coins.price, -100);
  EXPECT_EQ(Coins(), 8);
  EXPECT_EQ(Plots(), 2) << "a child named after no template places nothing";
  EXPECT_EQ(Played("RockBreak"), 1);
  EXPECT_FALSE(east.display->gameObject().activeSelf());
  EXPECT_FALSE(east.objArea->activeSelf());
  EXPECT_FALSE(east.getComponent<engine::Shape>()->enabled());
  // Stored at once: the area as paid, the plots in the field; later saves keep it paid.
  EXPECT_NE(FarmFile().find(R"(//{"datas":[{"i":[-100],"f":[],"s":[]},)"), std::string::npos)
      << FarmFile();

  RestartFarm();
  EXPECT_NE(FarmFile().find(R"(//{"datas":[{"i":[-1],"f":[],"s":[]},)"), std::string::npos)
      << FarmFile();
  EXPECT_EQ(Plots(), 2);
  EXPECT_EQ(Area("East").coins.price, -1);
  EXPECT_FALSE(Area("East").display->gameObject().activeSelf());
  EXPECT_FALSE(Area("East").getComponent<engine::Shape>()->enabled());
  Walk({10, 0});
  tw.run(3);
  EXPECT_EQ(Coins(), 8);
}

}  // namespace
}  // namespace farm_test

namespace farm_test {
namespace {

// The sign and the outline's first shape fade in while the farmer stands on the area and pays,
// and out when the farmer leaves.
TEST_F(AreaTest, TheSignAndTheOutlineFadeInOnTheAreaAndOutOffIt) {
  Start();
  SetCoins(500);
  pondaro::UnlockAreaControl& east = Area("East");
  engine::LineRenderer* outline =
      world().find("Areas/East/Outline")->getComponent<engine::LineRenderer>();
  engine::CanvasGroup* sign = east.display->group.get();
  EXPECT_FLOAT_EQ(sign->alpha, 0);
  EXPECT_FLOAT_EQ(outline->color.a, 0);
  Walk({10, 0});
  tw.step(10);
  EXPECT_FLOAT_EQ(sign->alpha, 1);
  EXPECT_FLOAT_EQ(outline->color.a, 1);
  EXPECT_FLOAT_EQ(outline->color.r, 1);
  Walk({0, 0});
  tw.step(8);
  EXPECT_FLOAT_EQ(sign->alpha, 0);
  EXPECT_FLOAT_EQ(outline->color.a, 0);
}

}  // namespace
}  // namespace farm_test
