#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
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
// Up the path with the pile: the carrot on top passes the beak of the duck waiting there, who
// eats it and leaves her product a second later.
std::string FeedDuck() { return Walk("Up", 45) + "wait 1.5s\n"; }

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
    // This player picks every tool on the selector.
    PickToolsByHand(assets);
    auto prefs = Prefs();
    prefs->setInt("TutorialFinished", 1);
    // This player rated the game already: no rating prompt interrupts the season.
    prefs->setInt("RateUsCheck", 1);
    // Three carrot seeds (item 2) to plant from.
    prefs->setString("UserData", R"({"itemsList":[{"name":"Carrot","id":2,"amount":3,)"
                                 R"("isUnlock":true}],"currentCosmetics":[]})");
  }

  // Replaces the first `from` in a content file of the run's copy.
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    const auto path = dir.path() / "assets" / file;
    std::string text = e2e::ReadFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::trunc) << text;
  }
  // The duck Daisy waits on the field's path north of the new plot; ducks wait so long between
  // walks in this run that she stays there.
  void DaisyOnThePath() {
    Edit("Scenes/Farm.json", R"("position": [-1.2, 5.1]})", R"("position": [0.5, -1.0]})");
    Edit("Prefabs/Duck.json", R"("waitTime": 3,)", R"("waitTime": 600,)");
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

// The integers of the record whose texts are `texts` (as written, e.g. "Duck","Daisy").
std::vector<int> RecordOf(const std::string& farm, const std::string& texts) {
  const std::regex record(R"(\{"i":\[([-\d,]*)\],"f":\[\],"s":\[)" + texts + R"(\]\})");
  std::smatch m;
  std::vector<int> out;
  if (!std::regex_search(farm, m, record)) return out;
  std::istringstream in(m[1].str());
  for (std::string n; std::getline(in, n, ',');) out.push_back(std::stoi(n));
  return out;
}

TEST_F(CropSessionTest, TheCarrotFromThePileFeedsADuckAndTheFarmRemembersHerMeal) {
  using namespace steps;
  DaisyOnThePath();
  const std::string season = std::string(kStart) + CutGrass() + PlowNewPlot() + PlantCarrot() +
                             WaterUntilRipe(6) + PickUpPile() + FeedDuck() + "screenshot " +
                             (dir.path() / "fed.png").string() + "\n" + kQuit;
  ASSERT_EQ(Play(season), 0) << Log();
  const std::string fed = Farm();
  // Her record when the game went away: texts [kind, name]; integers [grade, maxLife, maxGrowth,
  // x, y, food eaten x 10, love, ...]. Seven farm updates had left her hungry; the carrot was one
  // bite, which keeps her love from fading at the next update.
  const std::vector<int> daisy = RecordOf(fed, R"("Duck","Daisy")");
  ASSERT_EQ(daisy.size(), 13u) << fed;
  EXPECT_GE(daisy[5], 10) << fed;
  EXPECT_LE(daisy[5], 20) << fed;
  EXPECT_LT(std::abs(daisy[3] - 50) + std::abs(daisy[4] + 100), 100) << "she stayed by the path";
  // The restart comes on the real clock, long past the reload period: she is back where she was,
  // as she was, and hungry again.
  ASSERT_EQ(Play(std::string(kStart) + "wait 30f\n" + kQuit), 0) << Log();
  const std::string farm = Farm();
  std::vector<int> hungry = daisy;
  hungry[5] = 0;
  EXPECT_EQ(RecordOf(farm, R"("Duck","Daisy")"), hungry) << farm;
  // The carrot is gone from the pile, and the field holds only the two authored carrots; her egg
  // (item 6) or dropping (item 9) lies beside her.
  EXPECT_EQ(farm.find(R"(//{"datas":[{"i":[2,)"), std::string::npos) << farm;
  const std::string field = farm.substr(0, farm.find("//"));
  EXPECT_EQ(e2e::Count(field, R"({"i":[2,)"), 2) << farm;
  int beside = 0;
  for (const char* product : {R"("DropItem")", R"("Poop")"}) {
    const std::regex drop(R"(\{"i":\[(6|9),(-?\d+),(-?\d+)\],"f":\[\],"s":\[)" +
                          std::string(product) + R"(\]\})");
    for (auto it = std::sregex_iterator(field.begin(), field.end(), drop);
         it != std::sregex_iterator(); ++it) {
      const int dx = std::stoi((*it)[2]) - daisy[3];
      const int dy = std::stoi((*it)[3]) - daisy[4];
      beside += dx * dx + dy * dy <= 160 * 160;
    }
  }
  EXPECT_EQ(beside, 1) << farm;
  // Owning a duck of grade 0 unlocked its item in the player's record.
  EXPECT_NE(Prefs()
                ->getString("UserData", "")
                .find(R"("name":"Duck_0","id":7,"amount":0,)"
                      R"("isUnlock":true)"),
            std::string::npos)
      << Prefs()->getString("UserData", "");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "fed.png"));
}

}  // namespace
