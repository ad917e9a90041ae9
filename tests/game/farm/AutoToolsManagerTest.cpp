/*
 * Sends touch and release events to an automatic tool picker and checks which tool is in hand
 * after each. Picker has to be the first call of a test, since it starts the world and then adds
 * the tool selector and the picker itself. A case then puts an object beside the farmer, steps the
 * world so that it can be found, and presses. The modes differ in when they choose: UpDownEvent at
 * the touch, Update in the next frame and once per hold, Disabled not at all.
 */
#include <gtest/gtest.h>

#include "EconomyWorld.h"
#include "engine/physics/CircleShape.h"
#include "game/core/EventManager.h"
#include "game/farm/AutoToolsManager.h"
#include "game/farm/BreakableControl.h"
#include "game/screens/SeedSelector.h"
#include "game/screens/ToolSelector.h"

namespace {

using farm_test::EconomyTest;
using pondaro::AutoToolsManager;
using pondaro::CropControl;
using pondaro::ToolSelector;

class AutoToolsManagerTest : public EconomyTest {
 protected:
  // The static would otherwise still refer to this test's picker when the next one starts.
  ~AutoToolsManagerTest() override { AutoToolsManager::main.reset(); }

  // The selector and the picker are created inactive and switched on after their tools and mode
  // are set. The selector comes first because the picker works on its tools.
  AutoToolsManager& Picker(AutoToolsManager::Autotools mode) {
    Start();
    engine::GameObject* sel = world().createObject("ToolSelector", nullptr, false);
    auto* selector = sel->addComponent<ToolSelector>();
    for (const char* kind : {"hand", "cut", "plant", "water", "pickup"})
      selector->tools.emplace_back(std::string("Tools/") + kind);
    sel->setActive(true);
    engine::GameObject* go = world().createObject("AutoTools", nullptr, false);
    auto* picker = go->addComponent<AutoToolsManager>();
    picker->autotoolsType = mode;
    go->setActive(true);
    tw.step();
    return *picker;
  }
  // A point dx to the right of the farmer. It is worked out at the call, so it does not follow a
  // farmer who moves later.
  engine::Vec2 Near(float dx) {
    const engine::Vec3 at = Farmer().transform().position();
    return {at.x + dx, at.y};
  }
  std::string Held() const {
    return ToolSelector::currentTool ? ToolSelector::currentTool->name() : "none";
  }
  void Down() { pondaro::EventManager::main->InputDown(); }
  void Up() { pondaro::EventManager::main->InputUp(); }
};

TEST_F(AutoToolsManagerTest, ATouchPicksTheToolThatSuitsTheNearestObject) {
  struct Case {
    const char* what;
    CropControl::states state;  // for plots
    int seeds;
    const char* tool;  // after the touch; "hand" is where each case starts
  };
  // A plowed plot depends on the seeds owned: with 3 the seeder is taken, with 0 the hand stays.
  // Damp and ripe plots need no tool, so the hand stays there too.
  const Case cases[] = {
      {"plot", CropControl::states::plow, 3, "plant"},
      {"plot", CropControl::states::plow, 0, "hand"},
      {"plot", CropControl::states::crop, 0, "water"},
      {"plot", CropControl::states::damp, 0, "hand"},
      {"plot", CropControl::states::harvest, 0, "hand"},
      {"plot", CropControl::states::grass, 0, "cut"},
      {"drop", CropControl::states::non, 0, "pickup"},
      {"rock", CropControl::states::non, 0, "cut"},
      {"nothing", CropControl::states::non, 0, "hand"},
  };
  AutoToolsManager& picker = Picker(AutoToolsManager::Autotools::UpDownEvent);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(static_cast<int>(c.state)));
    OwnSeeds(c.seeds);
    engine::GameObject* made = nullptr;
    if (std::string(c.what) == "plot") {
      // A plot is placed by its corner, so half a cell is taken off to bring its middle to the
      // point. With the farmer at (0, 0) the corner is at (0.1, -0.5) and the middle at (0.6, 0).
      made = &Plot(Near(0.6f) - engine::Vec2(0.5f, 0.5f), c.state, 1)->gameObject();
    } else if (std::string(c.what) == "drop") {
      made = &Spawn("DropItem", "Carrot", Near(0.6f))->gameObject();
    } else if (std::string(c.what) == "rock") {
      made = world().createObject("Rock");
      made->transform().setPosition({Near(0.6f).x, Near(0.6f).y, 0});
      made->addComponent<pondaro::BreakableControl>()->id = 1;
      made->addComponent<engine::CircleShape>()->setRadius(0.3f);
    }
    tw.step();
    ToolSelector::main->SetTool(&Tool("hand"));
    Down();
    EXPECT_EQ(Held(), c.tool);
    // In the "nothing" case made is still null, and so must be the nearest object.
    EXPECT_EQ(picker.Nearest(), made);
    Up();
    EXPECT_EQ(Held(), "hand");
    // Removed and stepped, or it would still be the nearest object in the next case.
    if (made != nullptr) world().destroy(made);
    tw.step();
  }
}

TEST_F(AutoToolsManagerTest, WithNothingNearATouchChangesNothingAndTheReleaseTakesTheHand) {
  Picker(AutoToolsManager::Autotools::UpDownEvent);
  Spawn("DropItem", "Carrot", Near(2.5f));  // out of reach
  tw.step();
  // Not the hand, so that a touch that changes nothing can be told from one that takes the hand.
  ToolSelector::main->SetTool(&Tool("water"));
  Down();
  EXPECT_EQ(Held(), "water");
  Up();
  EXPECT_EQ(Held(), "hand");
}

TEST_F(AutoToolsManagerTest, WhileThePileHoldsProduceThePickUpToolStays) {
  Picker(AutoToolsManager::Autotools::UpDownEvent);
  Carry("Carrot", 2, 5);
  // A dry plot in reach calls for the watering can, as in the table above, yet the carried produce
  // decides.
  Plot(Near(0.6f) - engine::Vec2(0.5f, 0.5f), CropControl::states::crop, 1);
  Down();
  EXPECT_EQ(Held(), "pickup");
  Up();
  EXPECT_EQ(Held(), "pickup");
  EXPECT_EQ(Pile().PileCount(), 2);
}

TEST_F(AutoToolsManagerTest, HoldModeChoosesOncePerHoldAndKeepsLookingWhileNothingSuits) {
  AutoToolsManager& picker = Picker(AutoToolsManager::Autotools::Update);
  ToolSelector::main->SetTool(&Tool("water"));
  Down();
  EXPECT_EQ(Held(), "water");  // the choice waits for the frame
  tw.step();
  EXPECT_EQ(Held(), "hand");
  // A null choice means that the hold has not settled yet, so the picker looks again next frame
  // and finds the grass plot placed below. Unlike UpDownEvent, this mode takes the hand while
  // nothing suits.
  EXPECT_EQ(picker.currentTool, nullptr);
  CropControl* plot = Plot(Near(0.6f) - engine::Vec2(0.5f, 0.5f), CropControl::states::grass);
  tw.step();
  EXPECT_EQ(Held(), "cut");
  plot->state = CropControl::states::crop;
  tw.step(2);
  EXPECT_EQ(Held(), "cut");  // chosen once in this hold
  Up();
  EXPECT_EQ(Held(), "hand");
  EXPECT_FALSE(picker.isHolding);
  // A new hold chooses anew, and the plot is now dry.
  Down();
  tw.step();
  EXPECT_EQ(Held(), "water");
}

TEST_F(AutoToolsManagerTest, ADisabledPickerDoesNothing) {
  Picker(AutoToolsManager::Autotools::Disabled);
  Spawn("DropItem", "Carrot", Near(0.5f));
  tw.step();
  // The drop in reach would bring the pick-up tool and a release the hand, so water left in hand
  // shows that neither event was acted on.
  ToolSelector::main->SetTool(&Tool("water"));
  Down();
  tw.step();
  Up();
  EXPECT_EQ(Held(), "water");
}

}  // namespace
