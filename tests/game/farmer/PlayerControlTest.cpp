/*
 * Tests the farmer's control from input to result: walking, tapping with different tools, picking
 * targets and pausing. Most tests queue pointer events through the fixture, step the world and
 * then read the farmer's state, position, animation and target, or the calls noted by a probe.
 * Many waits are chosen to end just before or just after a delay, so the frames already spent in a
 * tap or step count toward them. A tap puts the farmer into Stop for about 0.8 s, and later input
 * has to wait until it is Idle again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FarmerWorld.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/World.h"
#include "engine/util/LogCapture.h"
#include "game/core/EventManager.h"
#include "game/core/InputControl.h"
#include "game/core/ParticleManager.h"
#include "game/farm/BreakableControl.h"
#include "game/farm/CropControl.h"
#include "game/farm/HintHandController.h"
#include "game/persistence/FarmManager.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using farmer_test::FarmerTest;
using pondaro::PlayerControl;
using State = pondaro::PlayerControl::states;

// Length of one default step, used to take frames already spent off a longer wait.
constexpr float kFrame = 1.0f / 60.0f;

// A height of 0.125 gives -12.5, which rounds to the even -12, and -0.135 gives 13.5, which rounds
// to 14. The pivot is subtracted in order units, not scaled by a hundred: height 2.5 with pivot 10
// gives -250 - 10 = -260.
TEST(FarmerSortingTest, DrawOrderIsMinusAHundredTimesHeightRoundedHalfToEven) {
  struct Case {
    float y, pivot;
    int order;
  };
  const Case cases[] = {{0.125f, 0, -12},
                        {-0.135f, 0, 14},
                        {0.125f, -0.5f, -12},
                        {2.5f, 10, -260},
                        {-1.004f, 0, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerControl::SortingOrder(c.y, c.pivot), c.order) << c.y << " " << c.pivot;
  }
}

// Of the 31 held frames the first is lost to the swipe delay, which leaves 30 walking frames. At a
// speed of 0.02 that is 30 * 2 * 0.02 = 1.2 units, and the tolerance allows about one frame's
// travel either way. The target stays one unit ahead because it moves along with the farmer.
TEST_F(FarmerTest, WalksOneUnitAheadOfItselfWhileAMovedHoldSteersIt) {
  const Vec3 start = Farmer().transform().position();
  engine::InputEvents::pointerDown({270, 480});
  tw.step();
  engine::InputEvents::pointerMove({370, 480});
  tw.step(31);  // the first held frame is inside the swipe delay
  EXPECT_EQ(Farmer().state, State::Walk);
  EXPECT_EQ(Farmer().nextState, State::Idle);
  EXPECT_NEAR(Farmer().target.x - Farmer().transform().position().x, 1, 0.05f);
  EXPECT_EQ(AnimState(), "Run");
  EXPECT_EQ(Farmer().transform().localScale().x, -1);  // walking right: the art is mirrored
  engine::InputEvents::pointerUp({370, 480});
  tw.step(2);
  EXPECT_EQ(Farmer().state, State::Idle);
  const float walked = Farmer().transform().position().x - start.x;
  // Two times the speed each frame it walked.
  EXPECT_NEAR(walked, 30 * 2 * Farmer().speed, 2 * Farmer().speed + 1e-3f);
  EXPECT_NEAR(Farmer().transform().position().y, start.y, 1e-3f);
  const int order = Farmer().sort->order;
  EXPECT_EQ(order, PlayerControl::SortingOrder(Farmer().transform().position().y, 0));
}

// Follows one tap through its timeline: the step toward the point and the Pull animation come at
// once, the call on the plot a little over half a second later, and the return to Idle after about
// 0.8 s. The second tap falls before the call, and the long wait at the end shows that it was
// dropped, not queued.
TEST_F(FarmerTest, ATapActsOnTheTargetAfterItsDelaysAndIgnoresASecondTap) {
  Hold(Tool("Can"));
  Steer({100, 0}, 2);  // faces right: the steering point is one unit to the right
  const Vec2 point = Farmer().target;
  auto* plot = Probe("Plot", "Crop", point);
  // Gives the new probe a frame in the world before the tap looks for a target.
  tw.step();
  const Vec2 before = Farmer().BodyPosition();
  Tap();
  EXPECT_EQ(Farmer().state, State::Stop);
  EXPECT_EQ(Farmer().objTarget.get(), plot);
  // It steps 65 % of the way toward the steering point.
  EXPECT_NEAR(Farmer().BodyPosition().x, before.x + 0.65f * (point.x - before.x), 1e-3f);
  tw.step();
  EXPECT_EQ(AnimState(), "Pull");
  // The tap and the step above already used two frames, so this wait ends half a second after the
  // tap began.
  tw.run(0.5f - 2 * kFrame);
  Tap();  // ignored: the farmer is busy
  tw.run(0.52f - 0.5f);
  EXPECT_TRUE(plot->calls.empty());
  tw.run(0.05f);  // 0.57 s after the tap
  ASSERT_EQ(plot->calls, std::vector<std::string>{"Farmer:water"});
  EXPECT_EQ(Farmer().objTarget.get(), nullptr);
  tw.run(0.2f);  // 0.77 s
  EXPECT_EQ(Farmer().state, State::Stop);
  tw.run(0.05f);  // 0.82 s
  EXPECT_EQ(Farmer().state, State::Idle);
  tw.run(1.0f);
  EXPECT_EQ(plot->calls.size(), 1u);
}

// The animation still plays, Pet for an animal and Pull for the others, but no call reaches the
// object. Waiting 1.2 s goes well past the moment a call would land and also brings the farmer
// back to Idle for the next case.
TEST_F(FarmerTest, AnimalsPlacedObjectsAndEggsAreNotActedOnByATap) {
  struct Case {
    const char* tag;
    const char* animation;
  };
  for (const Case& c : {Case{"Mob", "Pet"}, Case{"Deco", "Pull"}, Case{"Egg", "Pull"}}) {
    Steer({100, 0}, 2);
    auto* thing = Probe("Thing", c.tag, Farmer().target);
    tw.step();
    Tap();
    tw.step();
    EXPECT_EQ(AnimState(), c.animation) << c.tag;
    tw.run(1.2f);
    EXPECT_TRUE(thing->calls.empty()) << c.tag;
    EXPECT_EQ(Farmer().state, State::Idle);
    world().destroy(&thing->gameObject());
    tw.step();
  }
}

// The swipe takes 21 frames, about 0.35 s, which lies well inside the pause after the tap.
TEST_F(FarmerTest, WhileBusyWithATapASwipeDoesNotMoveTheFarmer) {
  Tap();
  ASSERT_EQ(Farmer().state, State::Stop);
  const Vec3 at = Farmer().transform().position();
  engine::InputEvents::pointerDown({270, 480});
  tw.step();
  engine::InputEvents::pointerMove({270, 300});
  tw.step(20);
  EXPECT_EQ(Farmer().state, State::Stop);
  EXPECT_NEAR(Vec3::distance(Farmer().transform().position(), at), 0, 1e-4f);
}

// The barrel is solid and 0.7 away. With a farmer radius of 0.2 and a box half width of 0.2, the
// gap is 0.3 units, which walking at 0.04 a frame closes long before the 40 frames are over.
TEST_F(FarmerTest, WalkingIntoAnObjectMakesItTheTargetAndSteeringAwayDropsIt) {
  auto* barrel =
      Probe("Barrel", "Untagged", Farmer().transform().position().xy() + Vec2{0.7f, 0}, true);
  engine::InputEvents::pointerDown({270, 480});
  tw.step();
  engine::InputEvents::pointerMove({370, 480});
  tw.step(40);
  ASSERT_EQ(Farmer().objTarget.get(), barrel);
  // The marker sits on it while the steering goes on.
  ASSERT_TRUE(Farmer().targetObj->activeSelf());
  EXPECT_EQ(Farmer().targetObj->transform().position(), barrel->transform().position());
  engine::InputEvents::pointerUp({370, 480});
  tw.step();
  // Still near: steering keeps the target.
  Steer({-100, 0}, 2);
  EXPECT_EQ(Farmer().objTarget.get(), barrel);
  // A second of steering carries the farmer far enough from the barrel to drop it, unlike the two
  // frames before.
  Steer({-100, 0}, 60);
  EXPECT_EQ(Farmer().objTarget.get(), nullptr);
}

// The first tap plants on the farmer's cell and the second removes that plot. Both cost 5 strength
// and play the sound, so the tool goes from 30 to 25 to 20.
TEST_F(FarmerTest, ThePlowMakesAPlotOnItsCellAndASecondTapTakesItAway) {
  pondaro::ToolClass& hoe = Tool("Hoe");
  Hold(hoe);
  const Vec3 cell = pondaro::FarmManager::main->ReturnGridPos(Farmer().transform().position());
  Tap();
  tw.step();
  EXPECT_EQ(AnimState(), "ToolHit");
  // Together with the two frames already spent, this ends one frame short of 0.45 s, when no plot
  // may exist yet. The next 0.05 s crosses that point.
  tw.run(0.45f - 3 * kFrame);
  EXPECT_TRUE(Plots().empty());
  tw.run(0.05f);
  ASSERT_EQ(Plots().size(), 1u);
  engine::GameObject* plot = Plots().front();
  EXPECT_EQ(plot->name(), "Crop");
  EXPECT_EQ(plot->transform().position(), cell);
  EXPECT_EQ(plot->transform().parent(), pondaro::FarmManager::main->spawnField());
  EXPECT_EQ(plot->getComponent<pondaro::CropControl>()->state, pondaro::CropControl::states::plow);
  EXPECT_EQ(hoe.strength, 25);
  EXPECT_EQ(Played("Fart"), 1);
  auto* puff = pondaro::ParticleManager::main->Effect("DirtPuff");
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->transform().position(), Vec3(cell.x, cell.y, 1));
  EXPECT_TRUE(puff->isPlaying());
  // The marker shows the farmer's cell while it holds the plow.
  tw.run(0.7f);
  EXPECT_TRUE(Farmer().targetObj->activeSelf());
  EXPECT_EQ(Farmer().targetObj->transform().position(), cell);

  Tap();
  tw.run(0.5f);
  EXPECT_TRUE(Plots().empty());
  EXPECT_EQ(Played("Fart"), 2);
  EXPECT_EQ(hoe.strength, 20);
}

// With no strength left there is no ToolHit animation, sound or plot, yet the pause is as long as
// for a working tool. It is checked just before and just after the 0.8 s mark.
TEST_F(FarmerTest, ABrokenPlowPlantsNothingButTheFarmerStillPauses) {
  pondaro::ToolClass& hoe = Tool("Hoe");
  hoe.strength = 0;
  Hold(hoe);
  Tap();
  EXPECT_EQ(Farmer().state, State::Stop);
  EXPECT_EQ(AnimState(), "Idle");
  tw.run(0.75f);
  EXPECT_EQ(Farmer().state, State::Stop);
  tw.run(0.1f);
  EXPECT_EQ(Farmer().state, State::Idle);
  EXPECT_TRUE(Plots().empty());
  EXPECT_EQ(Played("Fart"), 0);
}

// The rock's trigger box overlaps the cell, so the tap goes to the rock instead of the ground. The
// tool still loses 5 strength, as it does when planting.
TEST_F(FarmerTest, APlowTapOnABreakableWearsThePlowAndPlantsNothing) {
  pondaro::ToolClass& hoe = Tool("Hoe");
  Hold(hoe);
  const Vec3 cell = pondaro::FarmManager::main->ReturnGridPos(Farmer().transform().position());
  engine::GameObject* rock = world().createObject("Rock");
  rock->transform().setPosition(cell + Vec3(0.1f, 0.1f, 0));
  rock->addComponent<engine::BoxShape>()->setTrigger(true);
  rock->addComponent<pondaro::BreakableControl>();
  Tap();
  tw.run(0.6f);
  EXPECT_TRUE(Plots().empty());
  EXPECT_EQ(hoe.strength, 25);
}

// The order of the cases matters: the hand follows the basket, so an object put on the pile in the
// basket case must be gone by the end. The tool object also takes the name of the tool type in
// hand.
TEST_F(FarmerTest, TheToolInHandShowsExceptTheBareHandAndOnlyThePickupCarriesThePile) {
  struct Case {
    const char* tool;
    bool toolShown, pileShown;
  };
  for (const Case& c : {Case{"Hoe", true, false}, Case{"Basket", true, true},
                        Case{"Hand", false, false}, Case{"Can", true, false}}) {
    Hold(Tool(c.tool));
    tw.step();
    EXPECT_EQ(Farmer().toolObj->activeSelf(), c.toolShown) << c.tool;
    EXPECT_EQ(Farmer().pile->gameObject().activeSelf(), c.pileShown) << c.tool;
    EXPECT_EQ(Farmer().anim->getBool("ToolBool"), c.toolShown) << c.tool;
    EXPECT_EQ(Farmer().toolObj->name(),
              std::string(pondaro::ToolClass::ToolName(Tool(c.tool).toolType)));
    if (c.pileShown) world().createObject("Carried", &Farmer().pile->transform());
  }
  // Leaving the pickup drops what the pile carries.
  EXPECT_EQ(Farmer().pile->PileCount(), 0);
}

// The state is read right after the menu event with no step between, so the walk has to end inside
// the event itself. During a tap action the same event leaves Stop in place, and the action can
// finish.
TEST_F(FarmerTest, AMenuStopsAWalkButNotATapAction) {
  engine::InputEvents::pointerDown({270, 480});
  tw.step();
  engine::InputEvents::pointerMove({270, 300});
  tw.step(5);
  ASSERT_EQ(Farmer().state, State::Walk);
  pondaro::EventManager::main->MenuOn();
  EXPECT_EQ(Farmer().state, State::Idle);
  engine::InputEvents::pointerUp({270, 300});
  // Lets the release be handled in its own frame, so the tap that follows counts as a new press.
  tw.step();
  Tap();
  pondaro::EventManager::main->MenuOn();
  EXPECT_EQ(Farmer().state, State::Stop);
}

}  // namespace

namespace {

// The first call comes while the tutorial is unfinished and must leave the hand without a parent.
// Once it is finished, the same call attaches the hand to the farmer, shows it and sets its target
// and a lifetime of 2.
TEST_F(FarmerTest, TheHintHandPointsAtTheFarmerOnceTheTutorialIsOver) {
  engine::GameObject* hand = world().createObject("HintHand");
  hand->addComponent<pondaro::HintHandController>();
  Farmer().hintHand = hand;
  Farmer().SetHintHand();
  EXPECT_EQ(hand->transform().parent(), nullptr);
  pondaro::TutorialManager::main->tutorialFinished = true;
  Farmer().SetHintHand();
  EXPECT_EQ(hand->transform().parent(), &Farmer().transform());
  EXPECT_EQ(hand->transform().localPosition(), Vec3(0.1f, -1, 0));
  auto* pointer = hand->getComponent<pondaro::HintHandController>();
  EXPECT_TRUE(hand->activeSelf()) << "shown";
  EXPECT_EQ(pointer->selectableObj.get(), &Farmer().gameObject());
  EXPECT_EQ(pointer->lifeTime, 2);
  EXPECT_EQ(Farmer().HintHand(), hand);
  EXPECT_EQ(Farmer().ReturnTool(), &Tool("Hand"));
}

}  // namespace

namespace {

// Half a second is 30 frames at 60 a second but 72 at 144, so movement counted per frame would go
// 2.4 times as far on the second run. Walking back the other way makes that distance negative,
// hence the absolute value.
TEST_F(FarmerTest, WalksTheSameGroundInTheSameTimeAtAnyFrameRate) {
  std::vector<float> walked;
  // Right at 60 frames a second, then back left at 144.
  const std::pair<float, float> runs[] = {{1.0f / 60, 100}, {1.0f / 144, -100}};
  for (const auto& [frameTime, dx] : runs) {
    const float start = Farmer().transform().position().x;
    engine::InputEvents::pointerDown({270, 480});
    tw.step(1, frameTime);
    engine::InputEvents::pointerMove({270 + dx, 480});
    tw.run(0.5f, frameTime);
    engine::InputEvents::pointerUp({270 + dx, 480});
    tw.step(2, frameTime);
    walked.push_back(std::abs(Farmer().transform().position().x - start));
  }
  // Two runs that never moved would also match, so a minimum of 10 * 2 * 0.02 = 0.4 units is
  // required first. The comparison then allows three 60 Hz frames of travel, 0.12 units, for
  // starting and stopping.
  ASSERT_GT(walked[0], 10 * 2 * Farmer().speed) << "it walked at all";
  EXPECT_NEAR(walked[1], walked[0], 3 * 2 * Farmer().speed);
}

}  // namespace
