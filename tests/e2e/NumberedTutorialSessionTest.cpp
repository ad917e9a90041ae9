#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/json/Json.h"
#include "engine/storage/Prefs.h"

namespace {

// A new player follows the hands of the numbered series on the shipped farm, by keys and taps on
// the 540 x 960 screen, from a fresh data folder: the farmer starts at (0.5, -2.8) with the grass
// field around; the tool selector cycles hand, sickle, seeder, can, basket, hoe, hammer. The
// farmer walks about 0.038 a frame, and the tool in hand acts on the plot one step ahead.
namespace steps {

std::string Walk(const char* key, int frames) {
  return std::string("keydown ") + key + "\nwait " + std::to_string(frames) + "f\nkeyup " + key +
         "\nwait 5f\n";
}
std::string NextTool(int taps) {
  std::string s;
  for (int k = 0; k < taps; ++k) s += "tap 445 100\nwait 5f\n";
  return s;
}
// Acts with the tool in hand on the plot one step ahead of the farmer.
constexpr const char* kAct = "tap 270 650\nwait 1.2s\n";
constexpr const char* kStart = "clock set 2026-12-23T10:00:00\nwait 1s\n";
constexpr const char* kQuit = "wait 1s\nfocus lost\nwait 5f\nquit\n";

// The hand points at the tool selector: one tap brings the sickle, and the walk begins.
std::string ChooseSickle() { return "tap 445 100\nwait 1.2s\n"; }
// Five grass plots of the field cut one after the other, east and south of the start, then one
// to the west: five grass drops lie about.
std::string CutFiveGrassPlots() {
  return Walk("Right", 2) + kAct + Walk("Down", 36) + Walk("Right", 3) + kAct + Walk("Right", 34) +
         Walk("Down", 3) + kAct + Walk("Down", 58) + Walk("Left", 3) + kAct + Walk("Up", 27) +
         Walk("Left", 88) + kAct;
}
// The basket, and a walk over each grass drop that keeps off the ripe plots: west, along the
// row at y -6.3 to the east side, down, up the east column and back west at y -3.5.
std::string PickUpTheGrass() {
  return "wait 1s\n" + NextTool(3) + "wait 5f\n" + Walk("Down", 11) + Walk("Left", 15) +
         Walk("Down", 7) + Walk("Right", 103) + Walk("Down", 20) + Walk("Right", 26) +
         Walk("Up", 50) + Walk("Left", 26) + Walk("Up", 27) + Walk("Up", 17) + Walk("Left", 29);
}
// Out of the field's gate, up the path west of the duck pen to the bin north of the pond, which
// buys the grass.
std::string SellAtTheBin() {
  return "wait 1s\n" + Walk("Left", 37) + Walk("Up", 60) + Walk("Right", 33) + Walk("Up", 60) +
         Walk("Left", 30) + Walk("Up", 170) + Walk("Up", 70) + Walk("Left", 45);
}
// The hammer, a step out of the farm house's area and back in: its popup offers the free repair,
// whose reward is closed with "Great!".
std::string RepairTheFarmHouse() {
  return "wait 1s\n" + NextTool(2) + "wait 1s\n" + Walk("Down", 20) + Walk("Right", 25) +
         Walk("Up", 25) + "wait 2s\ntap 270 320\nwait 3.5s\ntap 270 320\nwait 1s\n";
}
// The seed button opens the store; its first tile sells five carrot seeds for the grass' coins.
std::string BuySeeds() { return "tap 88 120\nwait 1s\ntap 112 595\nwait 2s\n"; }
// The hoe as the hand says, then the bare hand, back to the field, and the five seeds sown into
// the plowed plots (1, -3), (2, -3), (2, -4), (1, -4) and (3, -4).
std::string PlantTheSeeds() {
  return NextTool(6) + "wait 1s\n" + NextTool(2) + Walk("Down", 55) + Walk("Left", 10) +
         Walk("Down", 160) + Walk("Right", 30) + Walk("Down", 60) + "wait 1s\n" +
         Walk("Right", 19) + Walk("Down", 27) + Walk("Down", 25) + kAct + Walk("Down", 9) +
         Walk("Right", 2) + kAct + Walk("Right", 9) + Walk("Down", 2) + kAct + Walk("Left", 2) +
         kAct + Walk("Right", 20) + kAct;
}
// After a restart, from the start: the can, to the east end of the seedlings' row y -4, and each
// of the five watered in turn; each ripens at once and drops its carrot.
std::string WaterTheSeedlings() {
  return "wait 1s\n" + NextTool(3) + "wait 1s\n" + Walk("Down", 24) + Walk("Right", 67) +
         Walk("Left", 2) + kAct + Walk("Left", 2) + kAct + Walk("Up", 2) + kAct + Walk("Right", 2) +
         kAct + Walk("Right", 20) + Walk("Down", 2) + kAct;
}
// The basket over the carrots of the seedlings' plots, then up to the two carrots lying at the
// field's north fence, east and west.
std::string PickUpTheCarrots() {
  return "wait 1s\n" + NextTool(1) + "wait 1s\n" + Walk("Left", 30) + Walk("Left", 26) +
         Walk("Up", 26) + Walk("Right", 26) + Walk("Right", 16) + Walk("Up", 60) + Walk("Down", 8) +
         Walk("Left", 150) + Walk("Up", 10);
}
// Through the gate and up the path to the bin, keeping to the west side of the path: a tall pile
// that brushes the food plate in the pen is given to the plate.
std::string SellTheCarrots() {
  return Walk("Down", 8) + Walk("Right", 97) + Walk("Up", 60) + Walk("Left", 35) + Walk("Up", 170) +
         Walk("Up", 70) + Walk("Left", 30) + "wait 1s\n";
}
// The rating prompt that greets a farmer past the tutorial is put off, and the bare hand acts on
// the plot east of the start.
std::string PlayFree() { return "tap 355 355\nwait 1s\n" + Walk("Right", 2) + kAct; }

}  // namespace steps

// The names of the numbered series' events, in lesson order.
const std::vector<std::string> kSeries = {"TapOnToolSelector_2", "CutTool_3",
                                          "FirstCutGrass_4",     "EndCutGrass_5",
                                          "SelectedBasket_6",    "FirstPickUpGrass_7",
                                          "EndPickUpGrass_8",    "GassSold_9",
                                          "RepairTool_10",       "OpenedUpgradablePopup_11",
                                          "Upgrade_12",          "ClosedBFD_13",
                                          "TapSeedsSelector",    "OpenedSeedsPopup",
                                          "SelectPlow_16",       "FirstSeed_17",
                                          "LastSeed_18",         "SelectedCan_19",
                                          "FirstWateredSeed_20", "LastWateredSeed_21",
                                          "SelectedBasket_22",   "FirstPickUpCarrot_23",
                                          "LastPickUpCarrot_24", "CarrotsSold_25"};
// The events of the lessons up to the planting.
const std::vector<std::string> kToPlanting(kSeries.begin(), kSeries.begin() + 17);

class NumberedTutorialSessionTest : public e2e::GameRun {
 protected:
  NumberedTutorialSessionTest() { NewPlayer(); }
  // The shipped farm, tool picker and all: it rests while a lesson teaches the tool buttons.
  int Play(const std::string& script) { return GameRun::Play(script, "--tutorial numbered"); }
  // The events of "analytics.jsonl" that belong to the series, in order.
  std::vector<std::string> SeriesEvents() const {
    std::vector<std::string> events;
    const std::string text = e2e::ReadFile(dir.path() / "analytics.jsonl");
    size_t at = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', at)) {
      const auto record = engine::parseJson(text.substr(at, end - at));
      at = end + 1;
      const std::string name = record ? engine::jsonString(*record, "event") : "<unreadable>";
      if (std::find(kSeries.begin(), kSeries.end(), name) != kSeries.end()) events.push_back(name);
    }
    return events;
  }
  int Coins() const { return e2e::OwnedIn(User(), "Coins"); }
  int Step(const std::string& lesson) const { return Prefs()->getInt("TutorialStep_" + lesson, 0); }
};

TEST_F(NumberedTutorialSessionTest, FollowingTheHandsToTheHarvestWithARestartBeforeIt) {
  using namespace steps;
  const std::string toPlanting = std::string(kStart) + ChooseSickle() + CutFiveGrassPlots() +
                                 PickUpTheGrass() + SellAtTheBin() + RepairTheFarmHouse() +
                                 BuySeeds() + PlantTheSeeds() + kQuit;
  ASSERT_EQ(Play(toPlanting), 0) << Log();
  EXPECT_EQ(SeriesEvents(), kToPlanting) << Log();
  for (const char* lesson :
       {"CutTool", "FirstWalk", "PickUpGrass", "RepairHouse", "BuySeeds", "PlantSeeds"}) {
    EXPECT_EQ(Step(lesson), 1) << lesson;
  }
  EXPECT_EQ(Step("WaterCrops"), 0);
  EXPECT_EQ(Prefs()->getInt("TutorialFinished", 0), 0);
  // The repair's gift: a duck more than the farm's two.
  EXPECT_EQ(e2e::Count(Farm(), R"("s":["Duck",)"), 3) << Farm();
  // The grass was sold and the seeds paid from it.
  const int afterPlanting = Coins();
  EXPECT_GT(afterPlanting, 0) << User();
  const std::string firstLog = Log();

  // The next start goes on with the harvest, which ends the tutorial.
  ASSERT_EQ(Play(std::string(kStart) + WaterTheSeedlings() + PickUpTheCarrots() + SellTheCarrots() +
                 kQuit),
            0)
      << Log();
  const std::string harvest = Log().substr(firstLog.size());
  EXPECT_EQ(e2e::Count(harvest, "Block PlantSeeds is finished"), 1) << harvest;
  EXPECT_EQ(e2e::Count(harvest, "lastBlock WaterCrops"), 1) << harvest;
  EXPECT_EQ(SeriesEvents(), kSeries) << harvest;
  EXPECT_EQ(Step("WaterCrops"), 1);
  EXPECT_EQ(Prefs()->getInt("TutorialFinished", 0), 1);
  EXPECT_GT(Coins(), afterPlanting) << "the carrots were sold at the bin: " << User();

  // After that the farm is the player's: no lesson starts, and the world answers the taps.
  ASSERT_EQ(Play(std::string(kStart) + PlayFree() + kQuit), 0) << Log();
  const std::string free = Log().substr(firstLog.size() + harvest.size());
  EXPECT_EQ(e2e::Count(free, "Tutorial finished 1"), 1) << free;
  EXPECT_EQ(e2e::Count(free, "Trigger step"), 0) << free;
  EXPECT_EQ(e2e::Count(free, "handtapping"), 1) << free;
  EXPECT_EQ(SeriesEvents(), kSeries);
}

TEST_F(NumberedTutorialSessionTest, AnUnknownSeriesStopsTheStart) {
  EXPECT_NE(GameRun::Play("quit\n", "--tutorial sideways"), 0);
  EXPECT_NE(Log().find("--tutorial sideways: main or numbered"), std::string::npos) << Log();
}

}  // namespace
