#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/storage/Prefs.h"

namespace {

// A scripted season on one plot, played by keys and taps as a player would: the farmer starts at
// (0.5, -2.8) with grass east of it, and the field's path (column x 0) free.
//
// Steps are kept apart, so that a session that goes on (feeding an animal, selling the pile) adds
// its own steps and checks.
namespace steps {

// The tool selector cycles hand, sickle, seeder, can, basket, hoe, hammer.
std::string NextTool(int taps) {
  std::string s;
  for (int k = 0; k < taps; ++k) s += "tap 445 100\nwait 5f\n";
  return s;
}

std::string Walk(const char* key, int frames) {
  return std::string("keydown ") + key + "\nwait " + std::to_string(frames) + "f\nkeyup " + key +
         "\nwait 5f\n";
}

// Acts with the tool in hand on the steering point and waits for the action to end.
constexpr const char* kAct = "tap 270 650\nwait 1.2s\n";

// Away past the reload period: the farm is saved, the scene rebuilt and the farm updated (damp
// soil dries); the farmer starts again on the new plot, and holds the hand.
constexpr const char* kAway = "focus lost\nwait 5f\nclock +31m\nfocus gained\nwait 1.5s\n";

constexpr const char* kStart = "clock set 2026-12-23T10:00:00\nwait 10f\n";
constexpr const char* kQuit = "focus lost\nwait 5f\nquit\n";

std::string CutGrass() { return NextTool(1) + Walk("Right", 2) + kAct; }
// Back on the path, the hoe opens a new plot at the farmer's cell (0, -3).
std::string PlowNewPlot() { return NextTool(4) + Walk("Left", 16) + kAct; }
// From the west, one step east puts the steering point on the new plot.
std::string PlantCarrot() { return NextTool(4) + Walk("Left", 26) + Walk("Right", 2) + kAct; }
// Each watering waits for the next farm update to dry the soil; a ripe crop is harvested when
// the farmer comes back onto it.
std::string WaterUntilRipe(int rounds) {
  std::string s = NextTool(1) + kAct;
  for (int k = 0; k < rounds; ++k) s += std::string(kAway) + NextTool(3) + kAct;
  return s + kAway;
}
// The basket carries what the farmer walks onto.
std::string PickUpPile() { return NextTool(4) + Walk("Down", 10) + "wait 0.5s\n"; }

}  // namespace steps

// The lines of the log about acting and planting, to show what the farmer did.
std::string actions(const std::string& log) {
  std::istringstream in(log);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.find("tapping") != std::string::npos ||
        line.find("Seed amount") != std::string::npos ||
        line.find("Plant crop") != std::string::npos || line.find("DATA") != std::string::npos) {
      out += line + "\n";
    }
  }
  return out;
}

class CropSessionTest : public e2e::GameRun {
 protected:
  CropSessionTest() {
    // The unfinished tutorial speeds growth on purpose; this player has finished it.
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(std::filesystem::path(PONDARO_SOURCE_DIR) / "assets", assets,
                          std::filesystem::copy_options::recursive);
    const auto scene = assets / "Scenes" / "Farm.json";
    std::string text = e2e::ReadFile(scene);
    const std::string unfinished = R"("tutorialFinished": false)";
    if (const size_t at = text.find(unfinished); at != std::string::npos) {
      text.replace(at, unfinished.size(), R"("tutorialFinished": true)");
    }
    std::ofstream(scene, std::ios::trunc) << text;
    auto prefs = Prefs();
    prefs->setInt("TutorialFinished", 1);
    // This player rated the game already: no rating prompt interrupts the season.
    prefs->setInt("RateUsCheck", 1);
    // Three carrot seeds (item 2) to plant from.
    prefs->setString("UserData", R"({"itemsList":[{"name":"Carrot","id":2,"amount":3,)"
                                 R"("isUnlock":true}],"currentCosmetics":[]})");
  }

  int Play(const std::string& script) {
    return GameRun::Play(script, "--dev --assets " + (dir.path() / "assets").string());
  }
};

TEST_F(CropSessionTest, ACarrotGrowsFromGrassToThePileAndTheFarmRemembersIt) {
  using namespace steps;
  const std::string season = std::string(kStart) + CutGrass() + PlowNewPlot() + PlantCarrot() +
                             WaterUntilRipe(6) + PickUpPile() + "screenshot " +
                             (dir.path() / "pile.png").string() + "\n" + kQuit;
  ASSERT_EQ(Play(season), 0) << Log();
  const std::string firstFarm = Farm();
  // A restart within the period: nothing changes on the way.
  ASSERT_EQ(Play(std::string(kStart) + "wait 30f\n" + kQuit), 0) << Log();

  const std::string farm = Farm();
  const std::string log = Log();
  EXPECT_EQ(e2e::Count(log, "cuttapping"), 1) << actions(log);
  EXPECT_EQ(e2e::Count(log, "planttapping"), 1) << actions(log);
  // The hoe's new plot at (0, -3) was planted and is no longer: it was harvested (the farm
  // updates after that may have let grass back onto it).
  const bool plowed = farm.find(R"({"i":[0,3,0,0,0,-300],)") != std::string::npos;
  const bool overgrown = farm.find(R"({"i":[0,1,4,0,0,-300],)") != std::string::npos;
  EXPECT_TRUE(plowed || overgrown) << farm;
  // The harvested carrot was on the farmer's pile when the game quit; the restart, which starts
  // with the bare hand, laid it at the farmer's feet: three carrots lie in the field now.
  EXPECT_NE(firstFarm.find(R"(//{"datas":[{"i":[2,)"), std::string::npos) << firstFarm;
  const std::string field = farm.substr(0, farm.find("//"));
  EXPECT_EQ(e2e::Count(field, R"({"i":[2,)"), 3) << farm;
  // One seed of three was planted.
  EXPECT_NE(Prefs()->getString("UserData", "").find(R"("name":"Carrot","id":2,"amount":2)"),
            std::string::npos)
      << Prefs()->getString("UserData", "");
  // The can (item 22) was mended by the last farm update and kept in the inventory file.
  EXPECT_NE(Inventory().find("[22,20,1]"), std::string::npos) << Inventory();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "pile.png"));
}

}  // namespace
