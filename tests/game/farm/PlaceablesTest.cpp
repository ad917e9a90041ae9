// Placed objects: selling, mirroring, records, fence lines and doors.
#include <gtest/gtest.h>

#include "engine/physics/Body.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SplineShape.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/InputControl.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/FenceControl.h"
#include "game/farm/FenceDoorControl.h"
#include "game/farm/FoodPlateControl.h"
#include "game/farm/MobObj.h"
#include "game/screens/DecorationCanvas.h"
#include "game/support/PlaceablesWorld.h"

namespace placeables_test {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using pondaro::DecoClass;
using pondaro::DecorationCanvas;
using pondaro::FenceControl;
using pondaro::StoreDataClass;

// The edit panel opened on an object, the way the action button does it.
DecorationCanvas& Edit(DecoClass& deco, GameObject& farmer) {
  // DecorationCanvas::main is dereferenced right after, so Start must have run before this is
  // called.
  deco.CollisionCheck(&farmer, "ActionSelect");
  return *DecorationCanvas::main;
}

// One price row: the object's value, the text on the sell button, the coins paid, and whether the
// object can be sold at all.
struct PriceCase {
  int value;
  std::string label;
  int paid;
  bool sellable;
};

TEST_F(PlaceablesTest, SellingPaysThreeQuartersCutDownAndAnObjectWithoutValueStays) {
  // Three quarters of the value, with the fraction dropped: 15 gives 11.25 and pays 11. A value of
  // 1 gives 0.75 and pays nothing, yet the bench is still sold, while 0 and below turn the button
  // into Cancel.
  const PriceCase cases[] = {{100, "+75<sprite=7>", 75, true},
                             {15, "+11<sprite=7>", 11, true},
                             {1, "+0<sprite=7>", 0, true},
                             {0, "Cancel", 0, false},
                             {-4, "Cancel", 0, false}};
  Start();
  for (const PriceCase& c : cases) {
    SetCoins(50);
    auto& bench = Placed<DecoClass>("Bench", 2, 2);
    // A Ref reads as null once its object is destroyed, so it can be asked about the bench after
    // the sale; the plain reference could not.
    const engine::Ref<DecoClass> handle(&bench);
    bench.value = c.value;
    DecorationCanvas& canvas = Edit(bench, Farmer());
    EXPECT_EQ(world().find("HUD/EditPanel/Sell/Label")->getComponent<engine::Text>()->text(),
              c.label);
    EXPECT_EQ(world().find("HUD/EditPanel/Sell")->getComponent<engine::Button>()->interactable,
              c.sellable);
    canvas.Sell();
    // The step lets the removal take effect before the handle is checked.
    tw.step();
    EXPECT_EQ(Coins(), 50 + c.paid) << "value " << c.value;
    EXPECT_EQ(handle.get() == nullptr, c.sellable) << "value " << c.value;
    if (!c.sellable) {
      // An unsold bench is still open in the panel and still in the yard. Editing is ended first
      // and the bench destroyed after, so the next row starts without it.
      canvas.Close();
      world().destroy(&handle->gameObject());
      tw.step();
    }
  }
}

// Each kind of placeable sold, then the process killed before any other save: the coins and the
// farm file agree, so the sold object neither comes back nor is paid twice.
TEST_F(PlaceablesTest, ASaleSurvivesAKillRightAfterItForEveryKind) {
  for (const std::string kind : {"Bench", "Flower", "Fence", "FoodPlate"}) {
    SCOPED_TRACE(kind);
    Start();
    SetCoins(100);
    auto& sold = Placed<DecoClass>(kind, 2, 2);
    // The second object of the same kind stays behind, and its value of 7 shows that the right one
    // of the two was sold.
    Placed<DecoClass>(kind, 6, 2).value = 7;
    sold.value = 40;
    // Both objects are on file before the sale, so finding one afterwards means that the sale
    // itself rewrote the farm.
    Save();
    Edit(sold, Farmer()).Sell();
    Kill();
    // Three quarters of 40 is 30, added to the 100 coins set above.
    EXPECT_EQ(Coins(), 130);
    const auto yard = Yard();
    ASSERT_EQ(yard.size(), 1u);
    EXPECT_EQ(yard[0]->name(), kind);
    EXPECT_EQ(yard[0]->getComponent<DecoClass>()->value, 7);
    EXPECT_EQ(SavedYard().size(), 1u);
    // The survivor is removed and the empty yard saved, because the next kind expects to find a
    // single object after its own sale.
    for (GameObject* left : yard) world().destroy(left);
    tw.step();
    Save();
  }
}

TEST_F(PlaceablesTest, AFlippedObjectShowsMirroredAndStaysSoAfterALoad) {
  Start();
  auto& bench = Placed<DecoClass>("Bench", 3, 1);
  EXPECT_EQ(bench.transform().localScale().x, 1);
  Edit(bench, Farmer()).Flip();
  EXPECT_TRUE(bench.flip);
  EXPECT_EQ(bench.transform().localScale().x, -1) << "flipped means mirrored";
  DecorationCanvas::main->Close();
  // No Save is called before this kill, so the flip must already have been stored by the time the
  // panel is closed.
  Kill();
  // The yard is read again after the kill, and the checks use the loaded object in place of the
  // old bench reference.
  auto* loaded = Yard().at(0)->getComponent<DecoClass>();
  EXPECT_TRUE(loaded->flip);
  EXPECT_EQ(loaded->transform().localScale().x, -1);
  loaded->Flip();
  EXPECT_EQ(loaded->transform().localScale().x, 1);
  Save();
  Kill();
  EXPECT_EQ(Yard().at(0)->transform().localScale().x, 1);
}

struct RecordCase {
  std::string kind;
  std::vector<int32_t> saved;  // after the name
};

TEST_F(PlaceablesTest, EachKindWritesItsOwnRecordAndShortRecordsKeepTheDefaults) {
  Start();
  auto& bench = Placed<DecoClass>("Bench", 1.5f, -2.25f);
  bench.value = 30;
  bench.Flip();
  auto& fence = Placed<FenceControl>("Fence", -3, 4);
  fence.value = 20;
  // Positions are stored in hundredths. The bench writes its flip, x, y and value: 1, 150, -225,
  // 30. The fence writes its value, x, y and then the offset of its line end, where 0, 10 is the
  // short upright stub (0, 0.1).
  const RecordCase cases[] = {{"Bench", {1, 150, -225, 30}}, {"Fence", {20, -300, 400, 0, 10}}};
  Save();
  const auto records = SavedYard();
  ASSERT_EQ(records.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(records[k].s, std::vector<std::string>{cases[k].kind});
    EXPECT_EQ(records[k].i, cases[k].saved) << cases[k].kind;
  }

  // Records with too few numbers keep the template's place and take the default price.
  auto& shortBench = Placed<DecoClass>("Bench", 5, 5);
  // A bench record needs four numbers and this one has three, so neither its flip nor its position
  // is used and the price falls back to 10.
  shortBench.SetData(StoreDataClass{{1, 2, 3}, {}, {"Bench"}});
  EXPECT_EQ(shortBench.value, 10);
  EXPECT_EQ(shortBench.transform().position(), Vec3(5, 5, 0));
  auto& shortFence = Placed<FenceControl>("Fence", 7, 7);
  // A fence record needs five numbers. With four, the 20 in front is not taken as the price, which
  // becomes 1.
  shortFence.SetData(StoreDataClass{{20, 100, 100, 0}, {}, {"Fence"}});
  EXPECT_EQ(shortFence.value, 1);
  // This record is long enough but carries no name, so the price stays at the 1 left by the call
  // before.
  shortFence.SetData(StoreDataClass{{20, 100, 100, 0, 50}, {}, {}});
  EXPECT_EQ(shortFence.value, 1) << "no name: nothing restored";
}

TEST_F(PlaceablesTest, APlacedObjectSortsByHeightInTheMidgroundAndComesForwardWhileEdited) {
  Start();
  auto& bench = Placed<DecoClass>("Bench", 2, 0.375f);
  auto* group = bench.getComponent<engine::SortingGroup>();
  // The order is the height in hundredths, negated and rounded: 0.375 gives -37.5 and then -38.
  // Objects further up get lower orders and are drawn behind those further down.
  EXPECT_EQ(group->order, -38);
  EXPECT_EQ(group->sortingLayerName, "Midground");
  EXPECT_EQ(engine::sortingLayerId("Midground"), engine::sortingLayerId("Default"))
      << "the farm's depth-sorted layer";
  Edit(bench, Farmer());
  EXPECT_EQ(group->sortingLayerName, "Foreground");
  EXPECT_TRUE(bench.isInEditMode);
  DecorationCanvas::main->Close();
  EXPECT_EQ(group->sortingLayerName, "Midground");
  EXPECT_FALSE(bench.isInEditMode);
  // Closing the panel moves the bench from height 0.375 down to 0, and the order has to be worked
  // out again from the new height.
  EXPECT_EQ(bench.transform().position(), Vec3(2, 0, 0)) << "snapped to its cell";
  EXPECT_EQ(group->order, 0);
}

TEST_F(PlaceablesTest, OnlyTheFarmerSelectsAndOnlyWithTheActionKind) {
  Start();
  auto& bench = Placed<DecoClass>("Bench", 2, 2);
  GameObject* stranger = world().createObject("Duck");
  // Each refused call breaks one condition: the right kind from the wrong object, the farmer with
  // two other kinds, and then the farmer while the bench is disabled. The last call meets all of
  // them.
  bench.CollisionCheck(stranger, "ActionSelect");
  bench.CollisionCheck(&Farmer(), "build");
  bench.CollisionCheck(&Farmer(), "TrigEnter");
  EXPECT_FALSE(bench.isInEditMode);
  bench.setEnabled(false);
  bench.CollisionCheck(&Farmer(), "ActionSelect");
  EXPECT_FALSE(bench.isInEditMode);
  bench.setEnabled(true);
  bench.CollisionCheck(&Farmer(), "ActionSelect");
  EXPECT_TRUE(bench.isInEditMode);
}

// Direction and NextDir are static and need no scene, so this is a plain test without the fixture.
TEST(DecoDirectionTest, EachSideHasItsOffsetAndTurningGoesRoundInFiveSteps) {
  using dir = DecoClass::dir;
  EXPECT_EQ(DecoClass::Direction(dir::down), Vec3(0, -0.65f, 0));
  EXPECT_EQ(DecoClass::Direction(dir::left), Vec3(-0.75f, 0, 0));
  EXPECT_EQ(DecoClass::Direction(dir::up), Vec3(0, 0.65f, 0));
  EXPECT_EQ(DecoClass::Direction(dir::right), Vec3(0.75f, 0, 0));
  EXPECT_EQ(DecoClass::Direction(dir::center), Vec3(0, 0, 0));
  // A value outside the enum gives no offset, the same as center.
  EXPECT_EQ(DecoClass::Direction(static_cast<dir>(9)), Vec3(0, 0, 0));
  dir d = dir::down;
  for (int i = 0; i < 5; ++i) d = DecoClass::NextDir(d);
  EXPECT_EQ(d, dir::down);
  // Turning from an invalid value leads back to down, so a bad direction ends up in the normal
  // round.
  EXPECT_EQ(DecoClass::NextDir(static_cast<dir>(-3)), dir::down);
}

TEST_F(PlaceablesTest, AFoodPlateShowsItsSignWhenEmptyAndEachContactTogglesItsLock) {
  Start();
  auto& plate = Placed<pondaro::FoodPlateControl>("FoodPlate", 4, 4);
  EXPECT_EQ(plate.pile->itemLimit, 3) << "the pile holds the plate's amount";
  EXPECT_TRUE(world().find("FarmData/Yard/FoodPlate/Empty")->activeSelf());
  // The starting state is read and not assumed; what matters is that it changes.
  const bool before = plate.locked;
  GameObject* visitor = world().createObject("Visitor");
  visitor->transform().setPosition({4.5f, 4.2f, 0});
  visitor->addComponent<engine::Body>()->setKind(engine::BodyKind::Kinematic);
  visitor->addComponent<engine::CircleShape>()->setRadius(0.2f);
  // The visitor overlaps the plate during several steps, so a toggle on every step of contact
  // would not pass as one toggle.
  tw.step(3);
  EXPECT_NE(plate.locked, before) << "one contact, one toggle";
  plate.Flip();
  Save();
  // The layout matches the bench record: flip 1, position 400, 400, then the value.
  EXPECT_EQ(SavedYard().at(0).i, (std::vector<int32_t>{1, 400, 400, 40})) << "the placed record";
}

TEST_F(PlaceablesTest, APressHeldStillOnAPlacedObjectPicksItUp) {
  Start();
  auto& bench = Placed<DecoClass>("Bench", 2, 2);
  tw.step();
  DecorationCanvas& canvas = *DecorationCanvas::main;
  struct HoldCase {
    engine::Vec3 at;
    float held;
    bool picked;
  };
  // Half a second on the bench is too short, a full second beside it misses, and 0.8 s on it is
  // enough. The successful row comes last because it leaves the bench open in the panel, which
  // would spoil the checks for the others.
  const HoldCase cases[] = {
      {{2.5f, 2.3f, 0}, 0.5f, false}, {{6, 6, 0}, 1.0f, false}, {{2.5f, 2.3f, 0}, 0.8f, true}};
  for (const HoldCase& c : cases) {
    // The pointer position and hold time are static, so they are set directly and the hold event
    // is raised by hand, without real input.
    pondaro::InputControl::mouseToWorld = c.at;
    pondaro::InputControl::inputHold = c.held;
    pondaro::EventManager::main->InputHold();
    EXPECT_EQ(canvas.deco.get() == &bench, c.picked) << c.held << " s at " << c.at.x;
  }
  EXPECT_TRUE(bench.isInEditMode);
  // The hold time is static and would outlive this test, so it is put back to 0.
  pondaro::InputControl::inputHold = 0;
  canvas.Close();
}

TEST_F(PlaceablesTest, AFoodPlateCallsTheHungryAnimalNearbyToItself) {
  Start();
  auto& plate = Placed<pondaro::FoodPlateControl>("FoodPlate", 4, 4);
  GameObject* food = world().createObject("Food");
  food->transform().setParent(&plate.pile->transform(), false);
  food->addComponent<pondaro::DropItemControl>();
  GameObject* duck = world().createObject("Duck");
  duck->transform().setPosition({5, 4.5f, 0});
  duck->addComponent<engine::Body>()->setKind(engine::BodyKind::Kinematic);
  duck->addComponent<engine::CircleShape>()->setRadius(0.2f);
  auto* mob = duck->addComponent<pondaro::MobObj>();
  mob->maxGrowth = 5;
  tw.step(2);
  // State and target are set after the steps, and no step follows before the checks, so the change
  // to Idle and the new target come from FeedMob and not from the duck's own update.
  mob->state = pondaro::MobObj::mobStates::Walk;
  mob->target = {-9, -9, 0};
  plate.FeedMob();
  EXPECT_EQ(mob->state, pondaro::MobObj::mobStates::Idle);
  EXPECT_EQ(mob->target, plate.transform().position()) << "it waits at the plate";
  EXPECT_EQ(plate.pile->PileCount(), 1) << "food it does not want stays on the plate";
}

class FenceTest : public PlaceablesTest {
 protected:
  static engine::SplineShape& Line(FenceControl& post) { return *post.fenceShape; }
};

// The other posts are 2 and 2.3 away, so the line goes to the one at (2, 0). Closing the edit
// panel is what makes the post look for a neighbour.
TEST_F(FenceTest, APostAloneShowsAStubAndOnePutDownNearOthersJoinsTheNearest) {
  Start();
  auto& lone = Placed<FenceControl>("Fence", 0, 0);
  auto& near = Placed<FenceControl>("Fence", 2, 0);
  auto& far = Placed<FenceControl>("Fence", 0, 2.3f);
  Edit(lone, Farmer());
  EXPECT_FALSE(lone.LineShown()) << "hidden while moved";
  DecorationCanvas::main->Close();
  ASSERT_TRUE(lone.LineShown());
  EXPECT_EQ(lone.fencePos, Vec2(2, 0)) << "to the nearest post";
  EXPECT_EQ(Line(lone).position(1), Vec2(2, 0));
  // The physics query follows a step, so the newly built line is part of the physics world when it
  // is probed near its middle.
  tw.step();
  EXPECT_FALSE(engine::PhysicsWorld::of(world()).overlapCircle({1, 0.3f}, 0.05f).empty())
      << "the line has a collider";
  // The drawn line and the spline share the same points, so what is seen matches the shape that
  // was built.
  EXPECT_EQ(Line(lone).getComponent<engine::LineRenderer>()->points, Line(lone).points());

  world().destroy(&near.gameObject());
  world().destroy(&far.gameObject());
  tw.step();
  // A post keeps its old line end until it is put down again, so it is opened and closed once more
  // after both neighbours are gone.
  Edit(lone, Farmer());
  DecorationCanvas::main->Close();
  EXPECT_EQ(lone.fencePos, Vec2(0, 0.1f)) << "a stub pointing up";
}

TEST_F(FenceTest, FlippingJoinsARandomNeighbourAndALoadRebuildsTheLine) {
  Start();
  auto& post = Placed<FenceControl>("Fence", 0, 0);
  Placed<FenceControl>("Fence", 1, 0);
  Placed<FenceControl>("Fence", 0, -1);
  std::set<std::pair<float, float>> seen;
  // The neighbour is drawn at random, so the flip is repeated. With two equally likely choices,
  // thirty draws would miss one of them about once in 537 million runs.
  for (int i = 0; i < 30; ++i) {
    post.Flip();
    seen.insert({post.fencePos.x, post.fencePos.y});
  }
  EXPECT_EQ(seen.size(), 2u) << "both neighbours were chosen";
  // The random result is replaced by a fixed one, so the end point expected after the load is
  // known.
  post.fencePos = {1, 0};
  post.SetFence();
  Save();
  Kill();
  auto* loaded = Yard().at(0)->getComponent<FenceControl>();
  EXPECT_TRUE(loaded->LineShown());
  EXPECT_EQ(loaded->fenceShape->position(1), Vec2(1, 0));
}

TEST_F(FenceTest, ADoorSwingsOpenAndClosesOneAndAHalfSecondsAfterTheLastPush) {
  Start();
  auto& post = Placed<FenceControl>("Fence", 0, 0);
  post.fencePos = {1, 0};
  post.SetFence();
  auto* door = post.fenceShape->gameObject().addComponent<pondaro::FenceDoorControl>();
  // The door has to know its post before the first push, since opening it moves the end of that
  // post's line.
  door->thisFence = &post;
  door->Open();
  // Opening mirrors the end of the line through the post, from (1, 0) to (-1, 0).
  EXPECT_EQ(post.fenceShape->position(1), Vec2(-1, 0));
  tw.run(1.0f);
  door->Open();  // pushed again: swings back, and the close waits anew
  tw.run(1.0f);
  EXPECT_EQ(post.fenceShape->position(1), Vec2(1, 0));
  door->Open();
  // The pushes come at 0, 1 and 2 s. At 3.2 s the door is still open, although the second push
  // alone would have closed it at 2.5 s. The last push closes it at 3.5 s, which the check at 3.6
  // s confirms.
  tw.run(1.2f);
  EXPECT_EQ(post.fenceShape->position(1), Vec2(-1, 0));
  tw.run(0.4f);
  EXPECT_EQ(post.fenceShape->position(1), Vec2(1, 0)) << "closed 1.5 s after the last push";
}

}  // namespace
}  // namespace placeables_test
