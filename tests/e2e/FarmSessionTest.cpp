#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "engine/storage/Prefs.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

namespace {

// Two scripted runs of the game on one data folder: a first run that walks, plows two cells and
// goes away; a second one 31 minutes later on the clock, past the 30-minute reload period.
constexpr const char* kFirstRun = R"(clock set 2026-12-23T10:00:00
wait 10f
# walk down from the start
press 270 480
wait 2f
move 270 300
wait 0.5s
release 270 300
wait 5f
# five taps on the tool selector: hand, cutting tool, planting tool, can, basket, plow
tap 445 100
wait 5f
tap 445 100
wait 5f
tap 445 100
wait 5f
tap 445 100
wait 5f
tap 445 100
wait 5f
tap 270 650
wait 1.2s
# one cell to the left, and plow again
press 270 480
wait 2f
move 170 480
wait 0.45s
release 170 480
wait 5f
tap 270 650
wait 1.2s
focus lost
wait 5f
quit
)";

constexpr const char* kSecondRun = R"(clock set 2026-12-23T10:31:00
wait 30f
focus lost
wait 5f
quit
)";

// The two plowed plots: state plow (3), no crop, at the cells' origins x 100.
constexpr const char* kPlowed =
    R"({"i":[0,3,0,0,0,-400],"f":[],"s":["Crop"]},{"i":[0,3,0,0,-100,-400],"f":[],"s":["Crop"]})";
// The plow's item (inventory id 23) with its strength.
constexpr const char* kPlowWorn = "[23,20,1]";
constexpr const char* kPlowMended = "[23,30,1]";

// The farm scene's field: plots, drops lying about, and two ducks by the pond.
constexpr int kAuthoredPlots = 37;
constexpr int kAuthoredDrops = 3;
constexpr int kAuthoredDucks = 2;

int64_t ticksAt(const char* local) { return engine::DateTime::tryParse(local)->ticks(); }

class FarmSessionTest : public e2e::GameRun {
 protected:
  // This player picks the plow on the selector and keeps it for both cells.
  int Play(const std::string& script) { return GameRun::Play(script, HandPickedContent()); }
  int64_t Moment(const std::string& key) { return std::stoll(Prefs()->getString(key, "0")); }
};

TEST_F(FarmSessionTest, APlowedFarmIsKeptAndBroughtUpToDateAfterTheReloadPeriod) {
  ASSERT_EQ(Play(kFirstRun), 0) << Log();
  const std::string firstLog = Log();
  EXPECT_EQ(e2e::Count(firstLog, "Plant crop"), 2) << firstLog;
  const std::string farm = Farm();
  // One holder document with the authored plots and the two plowed ones, ended by "//".
  EXPECT_EQ(e2e::Count(farm, R"("s":["Crop"])"), kAuthoredPlots + 2) << farm;
  EXPECT_NE(farm.find(kPlowed), std::string::npos) << farm;
  EXPECT_EQ(farm.substr(farm.size() - 2), "//");
  // Each new plot cost the plow 5 of its 30.
  EXPECT_NE(Inventory().find(kPlowWorn), std::string::npos) << Inventory();
  {
    auto prefs = Prefs();
    for (const char* key : {"version", "pastTimeStamp", "startDate", "OffTime", "LastDay",
                            "dayStreak", "UserData", "Tools", "FarmData"}) {
      EXPECT_TRUE(prefs->hasKey(key)) << key;
    }
    EXPECT_EQ(prefs->getInt("dayStreak"), 1);
  }
  const int64_t firstDue = ticksAt("2026-12-23T10:30:00");
  EXPECT_EQ(Moment("pastTimeStamp"), firstDue);
  EXPECT_EQ(Moment("FarmData"), firstDue);
  EXPECT_EQ(Moment("Tools"), firstDue);
  EXPECT_EQ(Moment("startDate"), ticksAt("2026-12-23T10:00:00"));

  ASSERT_EQ(Play(kSecondRun), 0) << Log();
  const std::string secondLog = Log().substr(firstLog.size());
  // The saved plots, drops and ducks come back from their records, and the farm update reaches
  // every one.
  const std::string records = std::to_string(kAuthoredPlots + 2 + kAuthoredDrops + kAuthoredDucks);
  EXPECT_NE(secondLog.find("CropField Spawn DATA: " + records), std::string::npos) << secondLog;
  const std::string second = Farm();
  EXPECT_EQ(e2e::Count(second, R"("s":["Crop"])"), kAuthoredPlots + 2) << second;
  EXPECT_EQ(e2e::Count(second, R"("s":["DropItem"])") + e2e::Count(second, R"("s":["Poop"])"),
            kAuthoredDrops);
  EXPECT_EQ(e2e::Count(second, R"("s":["Duck","Daisy"])"), 1) << second;
  EXPECT_EQ(e2e::Count(second, R"("s":["Duck","Puddles"])"), 1) << second;
  // The update dried every watered plot.
  const std::regex dampPlot(R"(\{"i":\[0,5(,-?\d+){4}\],"f":\[\],"s":\["Crop"\]\})");
  EXPECT_FALSE(std::regex_search(second, dampPlot)) << second;
  // The tools were repaired for free, and a new period runs from the second start.
  EXPECT_NE(Inventory().find(kPlowMended), std::string::npos) << Inventory();
  const int64_t secondDue = ticksAt("2026-12-23T11:01:00");
  EXPECT_EQ(Moment("pastTimeStamp"), secondDue);
  EXPECT_EQ(Moment("FarmData"), secondDue);
  EXPECT_EQ(Moment("Tools"), secondDue);
  EXPECT_EQ(Moment("startDate"), ticksAt("2026-12-23T10:00:00"));
}

}  // namespace
