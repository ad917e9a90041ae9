/*
 * Runs plots of farm soil through tool uses, farm updates, the farmer's contact and duck visits,
 * and checks the state, growth, crop index, drops, tool wear and sounds that result. A
 * table-driven suite covers single tool uses with certain outcomes, and the plain tests cover
 * sequences and chance. Most tests call Start, build plots with Plot in a chosen state and hold a
 * tool before acting, because wear depends on which tool is held. Tests that count random outcomes
 * seed the shared generator first, so their counts repeat from run to run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FarmWorld.h"
#include "engine/util/Random.h"
#include "game/core/CropClass.h"
#include "game/persistence/UserManager.h"
#include "game/screens/SeedSelector.h"
#include "game/screens/ToolSelector.h"

namespace farm_test {
namespace {

using pondaro::CropControl;
using states = CropControl::states;

// One row is one ChangeState call: the plot before it, the plot after it and the side effects. The
// acted flag serves twice, as the expected return value and as the choice between a tool strength
// of 9 and 10 afterwards.
struct ToolCase {
  const char* tool;
  states before;
  int growth;
  bool seeded;
  states after;
  int growthAfter;
  bool acted;
  int drops;  // -1: the grass drop is left to chance
};

// During the tutorial a watering harvests at once, so every row is certain.
class CropToolTest : public FarmTest, public ::testing::WithParamInterface<ToolCase> {
 protected:
  // The certainty of the table rests on this argument. CropTest uses the default instead, under
  // which a watering may leave the growth unchanged.
  CropToolTest() : FarmTest(false) {}
};

TEST_P(CropToolTest, EachToolOnEachStateChangesTheStateDropsAndWearsAsTheTableSays) {
  const ToolCase& c = GetParam();
  Start();
  // Three seeds let a planting show as a fall to 2, while zero seeds make the same tool use fail
  // on plowed soil.
  OwnSeeds(c.seeded ? 3 : 0);
  CropControl* plot = Plot({2, 2}, c.before, 1, c.growth);
  pondaro::ToolClass& tool = Tool(c.tool);
  // The tool has to be held before it is used, since a tool that is not the selected one acts
  // without losing strength.
  Hold(tool);
  const size_t dropsBefore = Drops().size();

  EXPECT_EQ(plot->ChangeState(&tool), c.acted);
  EXPECT_EQ(plot->state, c.after);
  EXPECT_EQ(plot->growth, c.growthAfter);
  EXPECT_EQ(tool.strength, c.acted ? 9 : 10) << "one unit of wear for each use that counts";
  if (c.drops >= 0) {
    // The subtraction is unsigned, so a list that shrank would wrap to a huge number and fail here
    // rather than pass as a small difference.
    EXPECT_EQ(Drops().size() - dropsBefore, static_cast<size_t>(c.drops));
  }
  // Planting is read from the row itself, as a step from plow to crop. Seeds must fall from 3 to 2
  // in those rows and stay as given in the others, such as the plant tool on grass, which keeps
  // all 3.
  const bool planted = c.before == states::plow && c.after == states::crop;
  EXPECT_EQ(pondaro::UserManager::main->GetItem(&Item("Carrot"))->amount,
            c.seeded ? (planted ? 2 : 3) : 0);
  if (planted) {
    EXPECT_EQ(plot->cropId, 1);
  }
  tw.step();
}

// Neighbouring rows pin down the edges. Cutting a crop at growth 2 leaves growth 1, but cutting at
// growth 1 reaches 0 and turns the soil to plow. The poop tool harvests damp soil yet refuses a
// dry crop, and water does the reverse.
INSTANTIATE_TEST_SUITE_P(
    Table, CropToolTest,
    ::testing::Values(ToolCase{"hand", states::grass, 0, false, states::plow, 0, true, -1},
                      ToolCase{"hand", states::dirt, 0, false, states::plow, 0, true, 0},
                      ToolCase{"hand", states::plow, 0, true, states::crop, 0, true, 0},
                      ToolCase{"hand", states::plow, 0, false, states::plow, 0, false, 0},
                      ToolCase{"hand", states::crop, 1, false, states::crop, 1, false, 0},
                      ToolCase{"cut", states::grass, 0, false, states::plow, 0, true, -1},
                      ToolCase{"plow", states::grass, 0, false, states::grass, 0, true, 0},
                      ToolCase{"plow", states::dirt, 0, false, states::plow, 0, true, 0},
                      ToolCase{"plant", states::plow, 0, true, states::crop, 0, true, 0},
                      ToolCase{"plant", states::plow, 0, false, states::plow, 0, false, 0},
                      ToolCase{"plant", states::grass, 0, true, states::grass, 0, false, 0},
                      ToolCase{"cut", states::crop, 2, false, states::crop, 1, true, 0},
                      ToolCase{"cut", states::crop, 1, false, states::plow, 0, true, 0},
                      ToolCase{"water", states::crop, 0, false, states::plow, 0, true, 1},
                      ToolCase{"water", states::damp, 1, false, states::damp, 1, false, 0},
                      ToolCase{"water", states::plow, 0, false, states::plow, 0, false, 0},
                      ToolCase{"cut", states::harvest, 2, false, states::harvest, 1, true, 0},
                      ToolCase{"cut", states::harvest, 1, false, states::plow, 0, true, 0},
                      ToolCase{"plow", states::harvest, 2, false, states::plow, 0, true, 1},
                      ToolCase{"poop", states::damp, 1, false, states::plow, 0, true, 1},
                      ToolCase{"poop", states::crop, 1, false, states::crop, 1, false, 0},
                      ToolCase{"pickup", states::harvest, 2, false, states::harvest, 2, false, 0}),
    // Named by tool and row: the default name prints the case's bytes, a pointer among them,
    // which differ from run to run, so the listed tests would not be found again.
    [](const ::testing::TestParamInfo<ToolCase>& info) {
      // The row index keeps names unique when a tool appears more than once: the first row becomes
      // hand_0 and the second hand_1. Inserting a row shifts the names after it.
      return std::string(info.param.tool) + "_" + std::to_string(info.index);
    });

using CropTest = FarmTest;

TEST_F(CropTest, AToolWithoutStrengthDoesNothing) {
  Start();
  CropControl* plot = Plot({2, 2}, states::grass);
  pondaro::ToolClass& cut = Tool("cut");
  cut.strength = 0;
  Hold(cut);
  EXPECT_FALSE(plot->ChangeState(&cut));
  EXPECT_EQ(plot->state, states::grass);
  // No sound means the use was refused before any effect, not merely undone.
  EXPECT_EQ(Played("Grass"), 0);
}

// The plow is passed in while the hand is held, so the soil changes and the call returns true, but
// the plow stays at strength 10.
TEST_F(CropTest, AToolThatIsNotSelectedActsWithoutWear) {
  Start();
  CropControl* plot = Plot({2, 2}, states::dirt);
  Hold(Tool("hand"));
  pondaro::ToolClass& plow = Tool("plow");
  EXPECT_TRUE(plot->ChangeState(&plow));
  EXPECT_EQ(plot->state, states::plow);
  EXPECT_EQ(plow.strength, 10);
}

TEST_F(CropTest, CuttingGrassDropsGrassNineteenTimesInTwenty) {
  Start();
  engine::random().seed(7);
  Hold(Tool("cut"));
  int dropped = 0;
  for (int k = 0; k < 200; ++k) {
    // Each cut gets a fresh plot on a grid 20 wide with a spacing of 2. For k = 45 the column is 5
    // and the row is 2, which gives (10, 4).
    CropControl* plot =
        Plot({static_cast<float>(k % 20) * 2, static_cast<float>(k / 20) * 2}, states::grass);
    const size_t before = Drops().size();
    // Each counted use costs one strength, so without the refill the tool would be spent after ten
    // cuts and the rest would drop nothing.
    Tool("cut").strength = 10;
    plot->ChangeState(&Tool("cut"));
    const size_t after = Drops().size();
    if (after > before) {
      ++dropped;
      EXPECT_EQ(Drops().back()->id, 1) << "item 1 is the grass";
    }
  }
  // 94 in 100 on average: 188 of 200, with a margin of five deviations.
  EXPECT_GT(dropped, 170);
  // The upper bound requires at least one cut without a drop, so a drop on each cut would fail
  // too.
  EXPECT_LT(dropped, 200);
}

TEST_F(CropTest, CropsGrowOnlyWhenWateredAndDryOutInTheFarmUpdate) {
  Start();
  OwnSeeds(1);
  Hold(Tool("plant"));
  CropControl* plot = Plot({2, 2}, states::plow);
  ASSERT_TRUE(plot->ChangeState(&Tool("plant")));
  ASSERT_EQ(plot->state, states::crop);
  // Without water, time does nothing to a planted crop.
  for (int k = 0; k < 20; ++k) plot->callUpdate();
  EXPECT_EQ(plot->state, states::crop);
  EXPECT_EQ(plot->growth, 0);

  Hold(Tool("water"));
  int updates = 0;
  int lastGrowth = 0;
  // A plot leaves the loop when it is ripe or already harvested back to plow. The cap of 50 keeps
  // a crop that never ripens from hanging the test.
  while (plot->state != states::harvest && plot->state != states::plow && updates < 50) {
    Tool("water").strength = 10;
    ASSERT_TRUE(plot->ChangeState(&Tool("water")));
    EXPECT_GE(plot->growth, lastGrowth);
    EXPECT_LE(plot->growth - lastGrowth, 2) << "at most n - 1 stages a watering";
    lastGrowth = plot->growth;
    // Damp soil refuses water until callUpdate dries it back to crop, so this step is what lets
    // the next pass water again.
    if (plot->state == states::damp) {
      EXPECT_FALSE(plot->ChangeState(&Tool("water"))) << "watered soil waits for the update";
      plot->callUpdate();
      EXPECT_EQ(plot->state, states::crop);
    }
    ++updates;
  }
  EXPECT_LT(updates, 50);
  EXPECT_GE(plot->growth, 2) << "ripe at the last of three stages";
  // Each pass makes one accepted watering, so the counts match only if the refused second watering
  // on damp soil stays silent.
  EXPECT_EQ(Played("WaterCan"), updates);
}

TEST_F(CropTest, TheFarmUpdateLetsGrassReturnOnEmptySoilOnly) {
  Start();
  engine::random().seed(3);
  std::vector<CropControl*> plowed;
  // The plots fill 30 columns and 10 rows, moved up by 40 to keep clear of the three planted plots
  // at y = -10. For k = 65 the place is (10, 44).
  for (int k = 0; k < 300; ++k) {
    plowed.push_back(Plot({static_cast<float>(k % 30) * 2, static_cast<float>(k / 30) * 2 + 40},
                          states::plow, 1));
  }
  CropControl* dry = Plot({-10, -10}, states::crop, 1, 1);
  CropControl* wet = Plot({-12, -10}, states::damp, 1, 1);
  CropControl* ripe = Plot({-14, -10}, states::harvest, 1, 2);
  for (CropControl* plot : plowed) plot->callUpdate();
  dry->callUpdate();
  wet->callUpdate();
  ripe->callUpdate();
  int grass = 0;
  for (CropControl* plot : plowed) {
    if (plot->state == states::grass) {
      ++grass;
      EXPECT_EQ(plot->cropId, 1) << "the update leaves the crop index alone";
    }
  }
  // 24 in 100: 72 of 300 on average.
  EXPECT_GT(grass, 45);
  // One deviation is about 7.4 plots here, so both bounds lie more than three deviations from the
  // mean of 72.
  EXPECT_LT(grass, 100);
  EXPECT_EQ(dry->state, states::crop);
  EXPECT_EQ(wet->state, states::crop);
  EXPECT_EQ(ripe->state, states::harvest);
}

TEST_F(CropTest, AfterTheTutorialAWateringMayAddNothing) {
  Start();
  engine::random().seed(11);
  Hold(Tool("water"));
  bool sawNothing = false;
  for (int k = 0; k < 40 && !sawNothing; ++k) {
    // A new plot is used for each try because a watered one refuses water until its update. Damp
    // soil with growth 0 proves the watering counted but added no stage.
    CropControl* plot = Plot({static_cast<float>(k) * 2, 0}, states::crop, 1, 0);
    Tool("water").strength = 10;
    plot->ChangeState(&Tool("water"));
    sawNothing = plot->growth == 0 && plot->state == states::damp;
  }
  EXPECT_TRUE(sawNothing);
}

TEST_F(CropTest, ARipeCropIsHarvestedByAnyContactAndAGrowingOneOnlyShakes) {
  Start();
  CropControl* ripe = Plot({2, 2}, states::harvest, 1, 2);
  CropControl* young = Plot({6, 2}, states::crop, 1, 0);
  // The half-unit offset puts the farmer inside the plot placed at (2, 2), and the frames that
  // follow let the contact be noticed. No tool is used.
  Farmer().transform().setPosition({2.5f, 2.5f, 0});
  tw.step(3);
  EXPECT_EQ(ripe->state, states::plow);
  EXPECT_EQ(ripe->cropId, 0);
  ASSERT_EQ(Drops().size(), 1u);
  EXPECT_EQ(Drops()[0]->id, Item("Carrot").id);
  Farmer().transform().setPosition({6.5f, 2.5f, 0});
  tw.step(3);
  EXPECT_EQ(young->state, states::crop);
  EXPECT_EQ(Drops().size(), 1u);
}

TEST_F(CropTest, FertilizingHarvestsWhateverTheGrowthAndAHarmedCropKeepsItsKind) {
  Start();
  CropControl* harmed = Plot({2, 2}, states::crop, 1, 1);
  Hold(Tool("cut"));
  ASSERT_TRUE(harmed->ChangeState(&Tool("cut")));
  EXPECT_EQ(harmed->state, states::plow);
  // The crop index outlives the cutting, and Fertilize relies on it: the plowed plot with growth 0
  // still yields a carrot, and only then does the index return to 0.
  EXPECT_EQ(harmed->cropId, 1);
  harmed->Fertilize(1);
  ASSERT_EQ(Drops().size(), 1u);
  EXPECT_EQ(Drops()[0]->id, Item("Carrot").id);
  EXPECT_EQ(harmed->cropId, 0);
  EXPECT_EQ(Played("Ploop"), 1);
  EXPECT_EQ(Played("Fart"), 1);
}

TEST_F(CropTest, ASeedBagPlantsWithoutUsingTheSelectedSeed) {
  Start();
  OwnSeeds(2);
  CropControl* plot = Plot({2, 2}, states::plow, 0);
  // PlantCrop takes the kind from the item it is given, so the index goes from 0 to 1 while the
  // owned amount stays at 2. Planting through ChangeState would take one seed.
  plot->PlantCrop(&Item("Carrot"));
  EXPECT_EQ(plot->state, states::crop);
  EXPECT_EQ(plot->cropId, 1);
  EXPECT_TRUE(plot->toolBool);
  EXPECT_EQ(pondaro::UserManager::main->GetItem(&Item("Carrot"))->amount, 2);
  plot->PlantCrop(&Item("Coins"));
  EXPECT_EQ(plot->cropId, 1) << "a seed of no crop keeps the crop";
}

TEST_F(CropTest, AFreshPlotIsNeverLeftUndecided) {
  Start();
  engine::random().seed(5);
  int grass = 0;
  for (int k = 0; k < 60; ++k) {
    CropControl* plot = Plot({static_cast<float>(k) * 2, -20}, states::non);
    // The undecided state must be settled by the time Plot returns, either to grass with crop
    // index 4 or to plow.
    ASSERT_NE(plot->state, states::non);
    if (plot->state == states::grass) {
      ++grass;
      EXPECT_EQ(plot->cropId, 4);
    } else {
      EXPECT_EQ(plot->state, states::plow);
    }
  }
  EXPECT_GT(grass, 8);
  EXPECT_LT(grass, 35);
}

// A duck sees the seed of a growing crop and nothing anywhere else: an empty plot's 0 would be
// the first item, which is not there.
TEST_F(CropTest, OnlyAGrowingCropOffersAnItemToADuck) {
  Start();
  const int carrot = Item("Carrot").id;
  const std::vector<std::pair<states, int>> seen = {{states::grass, -1}, {states::dirt, -1},
                                                    {states::plow, -1},  {states::crop, carrot},
                                                    {states::damp, -1},  {states::harvest, -1}};
  float x = 0;
  for (const auto& [state, id] : seen) {
    // The position advances before each plot is made, so the first stands at x = 2 and no two
    // share a place. Dirt gets crop index 0 and the others get 1, which shows that an index alone
    // offers nothing.
    CropControl* plot = Plot({x += 2, 8}, state, state == states::dirt ? 0 : 1, 1);
    EXPECT_EQ(plot->ReturnId(), id) << static_cast<int>(state);
  }
  CropControl* eaten = Plot({x += 2, 8}, states::crop, 1, 1);
  eaten->ItemAction();
  EXPECT_EQ(eaten->state, states::plow);
  EXPECT_EQ(eaten->growth, 0);
  CropControl* wet = Plot({x += 2, 8}, states::damp, 1, 1);
  // Eating follows the same rule as ReturnId: damp soil offers -1, so the action leaves it as it
  // was.
  wet->ItemAction();
  EXPECT_EQ(wet->state, states::damp);
}

}  // namespace
}  // namespace farm_test
