#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/json/Json.h"
#include "engine/storage/Prefs.h"

namespace {

// A new player follows the hands of the main tutorial, played by keys and taps on the 540 x 960
// screen. The farmer walks the field's path (columns x -1 and 0 hold no plots) and acts on the
// plots beside it, one step ahead in the direction of the last key: about 26 frames a cell.
namespace steps {

std::string Walk(const char* key, int frames) {
  return std::string("keydown ") + key + "\nwait " + std::to_string(frames) + "f\nkeyup " + key +
         "\n";
}
std::string Up(int frames) { return Walk("Up", frames); }
std::string Down(int frames) { return Walk("Down", frames); }
std::string Left(int frames) { return Walk("Left", frames); }
std::string Right(int frames) { return Walk("Right", frames); }
std::string Wait(const char* time) { return std::string("wait ") + time + "\n"; }
std::string Tap(int x, int y) {
  return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
// Acts with the tool in hand and waits for the action to end.
const std::string kAct = Wait("5f") + Tap(270, 650) + Wait("1.2s");
// The tool selector cycles hand, sickle, seeder, can, basket, hoe, hammer.
const std::string kNextTool = Tap(445, 100) + Wait("0.3s");
// A press on the screen while a note is shown closes it.
const std::string kPress = "press 270 300\nwait 3f\nrelease 270 300\n";
const std::string kSeedSelector = Tap(88, 120);
const std::string kFirstTile = Tap(112, 595);
const std::string kPetsTab = Tap(265, 666);
const std::string kPopupButton = Tap(270, 320);
const std::string kStart = "clock set 2026-12-23T10:00:00\n" + Wait("2s");
const std::string kQuit = "focus lost\nwait 5f\nquit\n";

// The welcome note, then up from the farm's gate.
const std::string kWelcome = kPress + Wait("0.5s") + Up(40) + Wait("0.6s");
// Three grass plots beside the path: (-2, -6), (-2, -5) and (1, -3).
const std::string kCut = Up(167) + Left(10) + kAct + Up(26) + Right(16) + Left(1) + kAct +
                         Right(39) + Up(53) + Right(1) + kAct;
// The seeder, and the lesson's three seeds into (1, -3), (-1, -2) and (-2, -2).
const std::string kPlant =
    Wait("0.8s") + kNextTool + kAct + Left(27) + Up(26) + Left(1) + kAct + Left(1) + kAct;
// The last seed planted offers seeds for an ad: closed; then the store's first tile.
const std::string kCloseOffer = Wait("0.8s") + Tap(485, 740) + Wait("0.5s");
const std::string kBuySeeds = kSeedSelector + Wait("1s") + kFirstTile + Wait("1s");
// The can on the three carrots; each ripens at once and drops its carrot.
const std::string kWater = Wait("0.8s") + kNextTool + kAct + Right(44) + Left(1) + kAct +
                           Right(20) + Down(26) + Right(1) + kAct;
// The basket over the five carrots of the field, then up the path past the pen to the bin.
const std::string kPickUpAndSell = Wait("0.5s") + kNextTool + Wait("1s") + Up(15) + Left(82) +
                                   Up(30) + Left(32) + Right(153) + Wait("0.5s") + Left(74) +
                                   Up(268) + Left(32) + Wait("1s");
// The hammer, into the farm house's area; its free repair, and the reward that follows.
const std::string kRepair = Wait("0.5s") + kNextTool + kNextTool + Wait("0.5s") + Down(20) +
                            Right(30) + Up(25) + Wait("1.5s") + kPopupButton + Wait("3s") +
                            kPopupButton + Wait("1.5s");
// The store from the seed selector, its pets tab, the egg, and the farewell note.
const std::string kBuyDuck = kSeedSelector + Wait("1s") + kPetsTab + Wait("1s") + kFirstTile +
                             Wait("1.5s") + kPress + Wait("1s");

}  // namespace steps

// The main series' events, in the order its lessons send them.
const std::vector<std::string> kSeries = {
    "OkWelcome",      "FirstMove",         "FirstCutGrass",
    "EndCutGrass",    "SelectPlow",        "FirstSeed",
    "LastSeed",       "TapSeedsSelector",  "PurchasedSeed",
    "SelectedCan",    "FirstWateredSeed",  "LastWateredSeed",
    "SelectedBasket", "FirstPickUpCarrot", "LastPickUpCarrot",
    "CarrotsSold",    "RepairTool",        "OpenedUpgradablePopup",
    "Upgrade",        "ClosedBFD",         "TapSeedsSelector",
    "TapSeedsBtn",    "ChangeStore",       "PurchasedDuck"};

const std::vector<std::string> kBlocks = {"Move",  "Cut",    "Plant", "Seeds",
                                          "Water", "Repair", "Duck"};

class MainTutorialSessionTest : public e2e::GameRun {
 protected:
  MainTutorialSessionTest() { NewPlayer(); }

  // The series' events in "analytics.jsonl", in order (other events of the game left out).
  std::vector<std::string> SeriesEvents() const {
    const std::set<std::string> series(kSeries.begin(), kSeries.end());
    std::vector<std::string> events;
    std::istringstream lines(e2e::ReadFile(dir.path() / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      const auto record = engine::parseJson(line);
      const std::string event = record ? engine::jsonString(*record, "event") : "<unreadable>";
      if (series.count(event) != 0 || !record) events.push_back(event);
    }
    return events;
  }
  std::vector<std::string> Done() const {
    auto prefs = Prefs();
    std::vector<std::string> done;
    for (const std::string& block : kBlocks) {
      if (prefs->getInt("TutorialStep_" + block, 0) == 1) done.push_back(block);
    }
    return done;
  }
  int Owned(const std::string& name) const { return e2e::OwnedIn(User(), name); }
  // The shipped farm, tool picker and all: it rests while a lesson teaches the tool buttons.
  int Play(const std::string& script) { return GameRun::Play(script); }
};

TEST_F(MainTutorialSessionTest, TheGameWithoutFlagsLeadsANewPlayerThroughTheMainSeries) {
  using namespace steps;
  ASSERT_EQ(GameRun::Play(kStart + kWelcome + kQuit), 0) << Log();
  const std::string log = Log();
  EXPECT_EQ(e2e::Count(log, "lastBlock Move"), 1) << log;
  EXPECT_EQ(e2e::Count(log, "Trigger step: Move (TutorialMoveBlock2)"), 1) << log;
  EXPECT_EQ(e2e::Count(log, "Trigger step: Cut (TutorialCutBlock2)"), 1) << log;
  EXPECT_EQ(SeriesEvents(), (std::vector<std::string>{"OkWelcome", "FirstMove"}));
  EXPECT_EQ(Done(), std::vector<std::string>{"Move"});
}

TEST_F(MainTutorialSessionTest, ANewPlayerFollowsTheHandsToTheEndAndIsThenFreeToPlay) {
  using namespace steps;
  ASSERT_EQ(Play(kStart + kWelcome + kCut + kPlant + kCloseOffer + kBuySeeds + kWater +
                 kPickUpAndSell + kRepair + kBuyDuck + kQuit),
            0)
      << Log();
  EXPECT_EQ(SeriesEvents(), kSeries) << Log();
  EXPECT_EQ(Done(), kBlocks);
  EXPECT_EQ(Prefs()->getInt("TutorialFinished", 0), 1);
  const std::string log = Log();
  // The carrots were sold at the bin, the house repaired, the egg bought.
  EXPECT_EQ(e2e::Count(log, "SellItem Egg Pets"), 1) << log;
  EXPECT_EQ(Prefs()->getInt("UpgradeFarmHouse", 0), 1);
  EXPECT_EQ(Owned("Coins"), 120 - 10) << "the lesson's coins less the egg";

  // The next start is free play: no lesson begins, and the overlay stays away.
  ASSERT_EQ(Play(kStart + Wait("1s") + kQuit), 0) << Log();
  const std::string next = Log().substr(log.size());
  EXPECT_EQ(e2e::Count(next, "Tutorial finished 1"), 1) << next;
  EXPECT_EQ(e2e::Count(next, "Trigger step"), 0) << next;
  EXPECT_EQ(SeriesEvents(), kSeries);
}

TEST_F(MainTutorialSessionTest, ARestartInTheMiddleResumesAtTheFirstLessonNotDone) {
  using namespace steps;
  ASSERT_EQ(Play(kStart + kWelcome + kCut + kPlant + kQuit), 0) << Log();
  EXPECT_EQ(Done(), (std::vector<std::string>{"Move", "Cut", "Plant"}));
  EXPECT_FALSE(Prefs()->hasKey("TutorialFinished"));
  const std::vector<std::string> first(kSeries.begin(), kSeries.begin() + 7);
  EXPECT_EQ(SeriesEvents(), first) << Log();
  const std::string firstLog = Log();

  // Back again: the seed lesson starts from its beginning, the earlier ones are not repeated.
  ASSERT_EQ(Play(kStart + kBuySeeds + Wait("1s") + kQuit), 0) << Log();
  const std::string second = Log().substr(firstLog.size());
  for (const char* block : {"Move", "Cut", "Plant"})
    EXPECT_EQ(e2e::Count(second, std::string("Block ") + block + " is finished"), 1) << second;
  EXPECT_EQ(e2e::Count(second, "lastBlock Seeds"), 1) << second;
  EXPECT_EQ(e2e::Count(second, "Trigger step: Seeds (BuyingSeedsBlock2)"), 1) << second;
  EXPECT_EQ(e2e::Count(second, "Trigger step: Water (TutorialWateringBlock2)"), 1) << second;
  std::vector<std::string> resumed(kSeries.begin(), kSeries.begin() + 9);
  EXPECT_EQ(SeriesEvents(), resumed);
  EXPECT_EQ(Done(), (std::vector<std::string>{"Move", "Cut", "Plant", "Seeds"}));
  EXPECT_EQ(Owned("Carrot"), 5) << "the seeds bought in the resumed lesson";
}

}  // namespace
