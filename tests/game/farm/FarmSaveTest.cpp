#include <gtest/gtest.h>

#include <string>

#include "FarmWorld.h"
#include "engine/storage/FileStore.h"
#include "engine/util/LogCapture.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/TimeManager.h"

namespace farm_test {
namespace {

using pondaro::CropControl;
using states = CropControl::states;

class FarmSaveTest : public FarmTest {
 protected:
  void SaveAndRestart() {
    pondaro::EventManager::main->onSaveData.raise();
    Restart("Farm");
    tw.step(2);
  }
  CropControl* PlotAt(engine::Vec3 at) {
    for (CropControl* plot : world().findObjectsOfType<CropControl>()) {
      if (plot->transform().position() == at) return plot;
    }
    return nullptr;
  }
  // A farm saved a moment ago: no farm update is due when it loads.
  void WriteFarm(const std::string& records) {
    pondaro::TimeManager::SetDate(pondaro::GameManager::kReloadStampKey, 0, 30);
    pondaro::TimeManager::SetDate("FarmData", 0, 30);
    engine::files().writeText("FarmData", R"({"datas":[)" + records + "]}//");
  }
};

TEST_F(FarmSaveTest, PlotsAndDropsComeBackAfterARestart) {
  Start();
  Plot({1.239f, -0.5f}, states::damp, 1, 1)->prefabId = 3;
  Plot({2, 2}, states::harvest, 1, 2);
  Spawn("DropItem", "Carrot", {4.5f, -1.25f});
  tw.step();
  SaveAndRestart();
  const std::string farm = File("FarmData");
  EXPECT_NE(farm.find(R"({"i":[3,5,1,1,123,-50],"f":[],"s":["Crop"]})"), std::string::npos) << farm;
  CropControl* wet = PlotAt({1.23f, -0.5f, 0});
  ASSERT_NE(wet, nullptr) << farm;
  EXPECT_EQ(wet->state, states::damp);
  EXPECT_EQ(wet->cropId, 1);
  EXPECT_EQ(wet->growth, 1);
  EXPECT_EQ(wet->prefabId, 3);
  CropControl* ripe = PlotAt({2, 2, 0});
  ASSERT_NE(ripe, nullptr);
  EXPECT_EQ(ripe->state, states::harvest);
  auto drops = Drops();
  ASSERT_EQ(drops.size(), 1u) << farm;
  EXPECT_EQ(drops[0]->id, Item("Carrot").id);
  EXPECT_EQ(drops[0]->gameObject().name(), "DropItem");
  EXPECT_EQ(drops[0]->rend->sprite().get(), Item("Carrot").dropSprite.get());
}

// A game starts with the bare hand, which carries nothing: the kept pile lies at the feet.
TEST_F(FarmSaveTest, ACarriedPileIsKeptAndLiesAtTheFarmersFeetAfterARestart) {
  Start();
  Hold(Tool("pickup"));
  pondaro::DropItemControl* drop = Spawn("DropItem", "Carrot", {-4, 0});
  tw.run(0.45f);
  Pile().PassPile({drop});
  ASSERT_TRUE(drop->inPile);
  const engine::Vec3 feet = Farmer().transform().position();
  SaveAndRestart();
  EXPECT_NE(File("FarmData").find(R"(//{"datas":[{"i":[2,)"), std::string::npos)
      << "the pile's own document: " << File("FarmData");
  EXPECT_EQ(Pile().PileCount(), 0);
  auto drops = Drops();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_FALSE(drops[0]->inPile);
  EXPECT_EQ(drops[0]->id, Item("Carrot").id);
  EXPECT_EQ(drops[0]->transform().parent(), pondaro::FarmManager::main->spawnField());
  // Within the pop of a fresh drop beside the farmer.
  EXPECT_NEAR(drops[0]->transform().position().x, feet.x, 0.25f);
  EXPECT_NEAR(drops[0]->transform().position().y, feet.y, 0.25f);
  SaveAndRestart();
  EXPECT_EQ(Drops().size(), 1u) << "kept with the field now: " << File("FarmData");
}

struct RecordCase {
  const char* record;
  states state;
  int cropId;
  int growth;
  int warnings;
};

class CropRecordTest : public FarmSaveTest, public ::testing::WithParamInterface<RecordCase> {};

// Saved data is outside input: an index out of range must not reach the crop list.
TEST_P(CropRecordTest, ALoadedRecordIsCheckedBeforeItIsUsed) {
  const RecordCase& c = GetParam();
  WriteFarm(c.record);
  Start();
  auto plots = world().findObjectsOfType<CropControl>();
  ASSERT_EQ(plots.size(), 1u);
  EXPECT_EQ(plots[0]->state, c.state);
  EXPECT_EQ(plots[0]->cropId, c.cropId);
  EXPECT_EQ(plots[0]->growth, c.growth);
  int warnings = 0;
  for (const engine::LogLine& line : tw.log().lines()) {
    warnings += line.text.find("saved plot: ") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Records, CropRecordTest,
    ::testing::Values(
        RecordCase{R"({"i":[0,4,1,1,100,100],"s":["Crop"]})", states::crop, 1, 1, 0},
        RecordCase{R"({"i":[0,9,1,1,100,100],"s":["Crop"]})", states::plow, 0, 0, 1},
        RecordCase{R"({"i":[0,-1,1,1,100,100],"s":["Crop"]})", states::plow, 0, 0, 1},
        RecordCase{R"({"i":[0,4,6,1,100,100],"s":["Crop"]})", states::plow, 0, 0, 1},
        RecordCase{R"({"i":[0,6,-2,2,100,100],"s":["Crop"]})", states::plow, 0, 0, 1},
        RecordCase{R"({"i":[0,6,2147483647,2,100,100],"s":["Crop"]})", states::plow, 0, 0, 1},
        // Index 0 was wheat before the empty definition took its place.
        RecordCase{R"({"i":[0,5,0,1,100,100],"s":["Crop"]})", states::damp, 5, 1, 0},
        RecordCase{R"({"i":[0,6,0,0,100,100],"s":["Crop"]})", states::harvest, 5, 0, 0},
        RecordCase{R"({"i":[0,3,0,0,100,100],"s":["Crop"]})", states::plow, 0, 0, 0},
        // A short record keeps only the set-up of the template's plot.
        RecordCase{R"({"i":[0,6,1],"s":["Crop"]})", states::plow, 0, 0, 1}),
    // Named by row: the default name prints the case's bytes, which differ from run to run.
    [](const ::testing::TestParamInfo<RecordCase>& info) {
      return "Row" + std::to_string(info.index);
    });

}  // namespace
}  // namespace farm_test
