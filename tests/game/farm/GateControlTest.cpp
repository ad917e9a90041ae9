/*
 * Walks the farmer through the gates between two areas, Yard and Meadow, and checks that one area
 * replaces the other behind the screen wipe. The swap comes some time after the walk, so the tests
 * look at the world both before and after running the clock.
 */
#include <gtest/gtest.h>

#include "AreaWorld.h"
#include "engine/scene/World.h"
#include "engine/storage/FileStore.h"
#include "game/core/GameManager.h"
#include "game/screens/TransitionManager.h"

namespace farm_test {
namespace {

class GateControlTest : public AreaTest {
 protected:
  engine::Vec3 At() { return Farmer().transform().position(); }
};

TEST_F(GateControlTest, WalkingBackAndForthMakesTheNamedAreaAndPlacesTheFarmerAtItsGate) {
  Start();
  // The second trip leaves a Yard that was itself made by a gate, not the one from the start.
  for (int trip = 0; trip < 2; ++trip) {
    SCOPED_TRACE(trip);
    Walk({0, 10});
    EXPECT_EQ(pondaro::GameManager::gateName, "GateMeadow");
    EXPECT_TRUE(engine::files().exists("FarmData")) << "the farm is saved on the way out";
    EXPECT_NE(world().find("Yard"), nullptr) << "the area stays until the screen is covered";
    tw.run(2);
    EXPECT_EQ(world().find("Yard"), nullptr);
    ASSERT_NE(world().find("Meadow"), nullptr);
    // The farmer arrives short of the gate that leads back; only the walk to (50, 0) sets it off.
    EXPECT_EQ(At(), engine::Vec3(50, 3, 0));

    Walk({50, 0});
    tw.run(2);
    EXPECT_EQ(world().find("Meadow"), nullptr);
    ASSERT_NE(world().find("Yard"), nullptr);
    EXPECT_EQ(At(), engine::Vec3(0, 7, 0));
    EXPECT_EQ(world().findObjectsOfType<pondaro::GateControl>().size(), 1u);
  }
}

// A slow wipe covers the screen long after a second: the area must still be there when the
// call-back swaps it.
TEST_F(GateControlTest, ASlowWipeStillSwapsTheArea) {
  Start();
  pondaro::TransitionManager::current->speed = 0.005f;  // 8 s to cover
  Walk({0, 10});
  // After 3 s the 8 s wipe is still closing; the next 8 s bring the total to 11 and so past the
  // swap.
  tw.run(3);
  EXPECT_NE(world().find("Yard"), nullptr);
  EXPECT_EQ(world().find("Meadow"), nullptr);
  tw.run(8);
  EXPECT_EQ(world().find("Yard"), nullptr);
  ASSERT_NE(world().find("Meadow"), nullptr);
  EXPECT_EQ(At(), engine::Vec3(50, 3, 0));
}

TEST_F(GateControlTest, AGateFiresOnce) {
  Start();
  // The farmer enters the gate twice before the swap. A second firing could make another Meadow
  // with a gate of its own, which the count of one would catch.
  Walk({0, 10});
  Walk({0, 0});
  Walk({0, 10});
  tw.run(2);
  EXPECT_EQ(world().findObjectsOfType<pondaro::GateControl>().size(), 1u);
  EXPECT_NE(world().find("Meadow"), nullptr);
}

}  // namespace
}  // namespace farm_test
