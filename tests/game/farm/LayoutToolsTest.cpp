// The small shared farm tools: depth sorting, outlines, grid snapping, point layouts, the
// compass, the hint hand, event relays and the device-id label.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/SplineShape.h"
#include "engine/platform/DeviceServices.h"
#include "engine/render/Grid.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "game/core/EventManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/CompassController.h"
#include "game/farm/EventActionCaller.h"
#include "game/farm/HintHandController.h"
#include "game/farm/PlayerId.h"
#include "game/farm/PointLayout.h"
#include "game/farm/RandomSprite.h"
#include "game/farm/ShapeController.h"
#include "game/farm/SnapToGrid.h"
#include "game/farm/SpriteSorter.h"
#include "game/persistence/StoreObjControl.h"
#include "game/screens/DecorationCanvas.h"
#include "game/support/PlaceablesWorld.h"
#include "support/TestWorld.h"

namespace placeables_test {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A height and the two draw orders it must give. Both come from y times -100: 0.375 gives -37.5,
// which rounds to the even -38 but is cut to -37, while 0.125 gives -12.5 and ends at -12 either
// way.
struct SortCase {
  float y;
  int rounded;    // the sprite sorter: to the nearest, halves to even
  int truncated;  // the scenery randomiser: toward zero
};

TEST(SpriteSortTest, TheSorterRoundsHalvesToEvenAndTheRandomiserCutsTowardZero) {
  const SortCase cases[] = {{0.375f, -38, -37}, {0.125f, -12, -12}, {-0.375f, 38, 37},
                            {2.5f, -250, -250}, {0.005f, 0, 0},     {-3.255f, 326, 325}};
  testing_support::TestWorld tw;
  for (const SortCase& c : cases) {
    GameObject* go = tw.world().createObject("Sorted");
    go->transform().setPosition({4, c.y, 0});
    auto* sprite = go->addComponent<engine::SpriteRenderer>();
    auto* group = go->addComponent<engine::SortingGroup>();
    auto* sorter = go->addComponent<pondaro::SpriteSorter>();
    sorter->sprites = {sprite};
    sorter->sorts = {group};
    auto* scenery = tw.world().createObject("Scenery")->addComponent<pondaro::RandomSprite>();
    scenery->transform().setPosition({0, c.y, 0});
    auto* bush = scenery->gameObject().addComponent<engine::SpriteRenderer>();
    scenery->sort = true;
    scenery->renders = {bush};
    tw.step();
    EXPECT_EQ(sprite->order(), c.rounded) << "y " << c.y;
    EXPECT_EQ(group->order, c.rounded) << "y " << c.y;
    EXPECT_EQ(bush->order(), c.truncated) << "y " << c.y;
  }
}

TEST(SpriteSortTest, SortedSpritesDrawLowerOnesLaterAndSetSortsFollowsAMove) {
  testing_support::TestWorld tw;
  GameObject* root = tw.world().createObject("Row");
  auto* sorter = root->addComponent<pondaro::SpriteSorter>();
  std::vector<engine::SpriteRenderer*> sprites;
  // NaN marks a sprite that is made but left out of the sorter's list. It stands at height 0 and
  // must keep the order it was created with.
  for (float y : {1.0f, -2.0f, 0.5f, std::nanf("")}) {
    GameObject* go = tw.world().createObject("Part", &root->transform());
    go->transform().setPosition({0, std::isnan(y) ? 0 : y, 0});
    sprites.push_back(go->addComponent<engine::SpriteRenderer>());
    if (!std::isnan(y)) sorter->sprites.emplace_back(sprites.back());
  }
  sorter->sprites.emplace_back(nullptr);  // a missing entry is skipped
  tw.step();
  EXPECT_LT(sprites[0]->order(), sprites[2]->order());
  EXPECT_LT(sprites[2]->order(), sprites[1]->order()) << "the lowest is drawn last";
  EXPECT_EQ(sprites[3]->order(), 0) << "not in the list: untouched";
  sprites[0]->transform().setPosition({0, -5, 0});
  // The order changes within this call, with no frame in between: -5 times -100 is 500.
  sorter->SetSorts();
  EXPECT_EQ(sprites[0]->order(), 500);
}

TEST(RandomSpriteTest, PicksFromTheSheetMirrorsSomeAndRemovesItselfAfterASecond) {
  testing_support::TestWorld tw;
  // A fixed seed makes the picks and the mirroring the same on each run, so the bounds below
  // cannot fail by chance.
  engine::random().seed(7);
  GameObject* field = tw.world().createObject("Meadow");
  auto* scenery = field->addComponent<pondaro::RandomSprite>();
  scenery->randomize = true;
  scenery->flip = true;
  auto a = std::make_shared<engine::Sprite>(nullptr, Vec2{0.5f, 0.5f}, 100.0f, "A");
  auto b = std::make_shared<engine::Sprite>(nullptr, Vec2{0.5f, 0.5f}, 100.0f, "B");
  scenery->spriteSheet = {engine::AssetRef<engine::Sprite>(a, "A"),
                          engine::AssetRef<engine::Sprite>(b, "B")};
  for (int i = 0; i < 40; ++i) {
    GameObject* go = tw.world().createObject("Tuft", &field->transform());
    go->addComponent<engine::SpriteRenderer>();
  }
  // Collects the renderers of the 40 children into the list that the first frame then works on;
  // without this call the tufts would not be in renders.
  scenery->AddRenders(&field->transform());
  ASSERT_EQ(scenery->renders.size(), 40u);
  tw.step();
  int fromA = 0, mirrored = 0;
  for (const auto& r : scenery->renders) {
    fromA += r->sprite().get() == a.get() ? 1 : 0;
    EXPECT_TRUE(r->sprite().get() == a.get() || r->sprite().get() == b.get());
    mirrored += r->flipX() ? 1 : 0;
  }
  // The bounds are loose on purpose of the draw: they ask only that each of the two sprites turns
  // up at least 6 times in 40 and that some tufts are mirrored.
  EXPECT_GT(fromA, 5);
  EXPECT_LT(fromA, 35);
  EXPECT_GT(mirrored, 5);
  EXPECT_NE(field->getComponent<pondaro::RandomSprite>(), nullptr);
  // The component goes a second after its work is done, but the sprites it set belong to the tufts
  // and so outlast it.
  tw.run(1.1f);
  EXPECT_EQ(field->getComponent<pondaro::RandomSprite>(), nullptr) << "gone after 1 s";
  EXPECT_EQ(field->transform()
                    .child(0)
                    ->gameObject()
                    .getComponent<engine::SpriteRenderer>()
                    ->sprite()
                    .get() != nullptr,
            true)
      << "the results stay";
}

// Without childDig only Tree, the direct child, is added; with it Leaf, one level further down, is
// added as well. The list is cleared in between so that the 2 counts the second call alone.
TEST(RandomSpriteTest, AddObjectsDigsIntoNestedChildrenOnlyWhenAsked) {
  testing_support::TestWorld tw;
  GameObject* root = tw.world().createObject("Grove");
  GameObject* tree = tw.world().createObject("Tree", &root->transform());
  tw.world().createObject("Leaf", &tree->transform());
  auto* scenery = tw.world().createObject("Sorter")->addComponent<pondaro::RandomSprite>();
  scenery->AddObjects(&root->transform());
  EXPECT_EQ(scenery->sortableObj.size(), 1u);
  scenery->sortableObj.clear();
  scenery->childDig = true;
  scenery->AddObjects(&root->transform());
  EXPECT_EQ(scenery->sortableObj.size(), 2u);
}

TEST(ShapeControllerTest, EachCornerMovesOutwardByTheSizeAlongBothAxes) {
  testing_support::TestWorld tw;
  GameObject* go = tw.world().createObject("Outline");
  auto* shape = go->addComponent<engine::SplineShape>();
  shape->setEnabled(false);
  shape->setPoints({{1, -1}, {-1, -1}, {-1, 1}, {1, 1}});
  auto* line = go->addComponent<engine::LineRenderer>();
  auto* outline = go->addComponent<pondaro::ShapeController>();
  outline->shapes = {shape};
  // SetSize works from these starting points and not from the current ones, so sizes do not add up
  // over several calls. That is why SetSize(0, 0) with a grid of 2 turns the corner (-1, -1) into
  // (-2, -2), with nothing left of the earlier 0.5 and 0.25.
  outline->ogSpline = shape->points();
  outline->SetSize(0.5f, 0.25f);
  EXPECT_EQ(shape->position(0), Vec2(1.5f, -1.25f));
  EXPECT_EQ(shape->position(2), Vec2(-1.5f, 1.25f));
  EXPECT_EQ(line->points, shape->points()) << "the drawing follows";
  outline->grid = 2;
  outline->SetSize(0, 0);
  EXPECT_EQ(shape->position(1), Vec2(-2, -2));

  // Capture mode takes the current outline as the start and leaves the points alone.
  outline->updateSpline = true;
  // Switching the component off and on again is what triggers the capture. The captured points
  // already hold the doubling, and grid goes back to 1 with them.
  outline->setEnabled(false);
  outline->setEnabled(true);
  EXPECT_EQ(outline->ogSpline, shape->points());
  EXPECT_EQ(outline->grid, 1);
  // Capture mode is still on, so even a size of 3 leaves the corner where it was.
  outline->SetSize(3, 3);
  EXPECT_EQ(shape->position(1), Vec2(-2, -2));
}

TEST(SnapToGridTest, ChildrenStayOnTheOriginsOfTheirCells) {
  testing_support::TestWorld tw;
  auto* grid = tw.world().createObject("Ground")->addComponent<engine::Grid>();
  grid->cellSize = {0.5f, 0.5f};
  auto* snap = tw.world().createObject("Props")->addComponent<pondaro::SnapToGrid>();
  snap->snapGrid = grid;
  GameObject* rock = tw.world().createObject("Rock", &snap->transform());
  rock->transform().setPosition({1.7f, -0.2f, 0});
  tw.step();
  EXPECT_EQ(rock->transform().position(), Vec3(1.5f, -0.5f, 0));
  rock->transform().setPosition({0.26f, 0.99f, 0});
  tw.step();
  EXPECT_EQ(rock->transform().position(), Vec3(0, 0.5f, 0));
}

TEST(PointLayoutTest, GrowsFreePointsAroundItselfAndAHolderTakesThem) {
  testing_support::TestWorld tw;
  GameObject* rock = tw.world().createObject("Rock");
  // The rock stands at (11, 5) and the layout at (10, 5). Points are kept relative to the layout,
  // so the rock is at (1, 0) in the checks below, right where a point at distance xDis would fall.
  rock->transform().setPosition({11, 5, 0});
  rock->addComponent<engine::CircleShape>()->setRadius(0.3f);
  GameObject* go = tw.world().createObject("Meadow");
  go->transform().setPosition({10, 5, 0});
  auto* layout = go->addComponent<pondaro::PointLayout>();
  layout->pointCount = 8;
  layout->xDis = 1;
  layout->overlapCheck = 0.4f;
  tw.step();
  layout->FillRoomPoints();
  // The test gives the layout 3 s of frames after the call before it counts the points.
  tw.run(3);
  ASSERT_EQ(layout->points.size(), 8u);
  for (const Vec2& p : layout->points) {
    EXPECT_GT((p - Vec2(1, 0)).magnitude(), 0.4f) << "no point on the rock";
    EXPECT_EQ(p.x, engine::mathf::round(p.x * 100) / 100) << "hundredths";
  }
  EXPECT_EQ(layout->prevPoint, 0);

  // The holder is made inactive so that the points are filled in and both components are present
  // before it wakes; StoreObjControl takes the points over when the object becomes active.
  GameObject* holder = tw.world().createObject("Field", nullptr, false);
  holder->addComponent<pondaro::PointLayout>()->points = {{1, 2}, {3, 4}};
  auto* store = holder->addComponent<pondaro::StoreObjControl>();
  holder->setActive(true);
  EXPECT_EQ(store->points, (std::vector<Vec2>{{1, 2}, {3, 4}}));
}

TEST(PointLayoutTest, SavePointsTakesChildMarkersToHundredthsAndClearEmptiesAll) {
  testing_support::TestWorld tw;
  GameObject* go = tw.world().createObject("Spawns");
  go->transform().setPosition({2, 2, 0});
  auto* layout = go->addComponent<pondaro::PointLayout>();
  GameObject* marker = tw.world().createObject("P", &go->transform());
  // Saving rounds the marker's local position to hundredths, so 0.1234 becomes 0.12, and also
  // flattens the marker itself by setting its z from 3 to 0.
  marker->transform().setLocalPosition({0.1234f, -1.005f, 3});
  layout->SavePoints();
  ASSERT_EQ(layout->points.size(), 1u);
  EXPECT_NEAR(layout->points[0].x, 0.12f, 1e-5f);
  EXPECT_NEAR(marker->transform().localPosition().z, 0, 1e-6f);
  layout->Clear();
  // The child count is checked after a frame, by which time the markers that Clear removes have
  // left the hierarchy.
  tw.step();
  EXPECT_TRUE(layout->points.empty());
  EXPECT_EQ(go->transform().childCount(), 0);
}

TEST(CompassTest, PointsAtItsTargetAndRemovesItsArrowOnceTheTargetIsGone) {
  testing_support::TestWorld tw;
  GameObject* arrowTemplate = tw.world().createObject("Arrow", nullptr, false);
  GameObject* farmer = tw.world().createObject("Farmer");
  auto* compass = farmer->addComponent<pondaro::CompassController>();
  compass->prefabCompass = arrowTemplate;
  GameObject* well = tw.world().createObject("Well");
  well->transform().setPosition({0, -3, 0});
  compass->Enable(well);
  ASSERT_NE(compass->compass.get(), nullptr);
  // The template is inactive, so the test switches the copy on itself.
  compass->compass->setActive(true);
  tw.step();
  // The farmer is at the origin, and the arrow floats 1 above it whatever the direction of the
  // target. The well is straight below, which is an angle of -90; deltaAngle also accepts the same
  // direction written as 270.
  EXPECT_EQ(compass->compass->transform().position(), Vec3(0, 1, 0));
  EXPECT_NEAR(engine::mathf::deltaAngle(compass->compass->transform().angle(), -90), 0, 1e-3f);
  GameObject* arrow = compass->compass.get();
  compass->Enable(well);
  EXPECT_EQ(compass->compass.get(), arrow) << "one arrow at a time";
  tw.world().destroy(well);
  tw.step();
  tw.step();
  EXPECT_EQ(compass->compass.get(), nullptr);
  EXPECT_FALSE(compass->isEnabled);
}

class HintHandTest : public PlaceablesTest {};

TEST_F(HintHandTest, AHandOnAPlaceableHidesWhenItIsSelectedOrWhenItsTimeIsUp) {
  Start();
  auto& bench = Placed<pondaro::DecoClass>("Bench", 2, 2);
  // The hand belongs to the farmer and is lent out: showing it on the bench moves it under the
  // bench's transform instead of making a new one.
  GameObject* hand = world().find("Farmer")->getComponent<pondaro::PlayerControl>()->HintHand();
  bench.SetHintHand();
  ASSERT_TRUE(hand->activeSelf());
  EXPECT_EQ(hand->transform().parent(), &bench.transform());
  EXPECT_EQ(hand->getComponent<pondaro::HintHandController>()->lifeTime, 20);
  tw.run(3);
  EXPECT_TRUE(hand->activeSelf());
  // Selecting the bench fires OnSelected, to which the hand listens while it is shown. It must
  // take its listener off when it hides, or later selections would still reach it.
  bench.CollisionCheck(&Farmer(), "ActionSelect");
  EXPECT_FALSE(hand->activeSelf()) << "hidden at once";
  EXPECT_EQ(bench.OnSelected.count(), 0u) << "no longer listening";
  pondaro::DecorationCanvas::main->Close();

  auto* pointer = hand->getComponent<pondaro::HintHandController>();
  // The life time is given directly here, so the hand is gone within 0.6 s instead of staying for
  // the 20 s that SetHintHand sets.
  pointer->SetTarget(&bench.gameObject(), 0.5f);
  tw.run(0.6f);
  EXPECT_FALSE(hand->activeSelf());
}

// The Door serves as an indicator: DestroyHand hides its object, so activeSelf tells whether the
// relay has called. InputUp and InputDown are not in callEvents and must leave it shown;
// InputHoldUp is, and hides it.
TEST_F(HintHandTest, EventActionCallerCallsOnlyOnTheChosenTouchEvents) {
  content.write("Scenes/Relay.json", R"({"kind": "Scene", "objects": [
    {"name": "Managers", "components": [{"type": "EventManager"}]},
    {"name": "Door", "components": [{"type": "HintHandController"}]},
    {"name": "Relay", "components": [{"type": "EventActionCaller", "fields": {
        "callEvents": ["InputTap", "InputHoldUp"],
        "eventCalled": [{"target": "Door", "component": "HintHandController",
                         "operation": "DestroyHand"}]}}]}]})");
  LoadScene("Relay");
  tw.step(2);
  GameObject* door = world().find("Door");
  auto& hub = *pondaro::EventManager::main;
  hub.InputUp();
  hub.InputDown();
  EXPECT_TRUE(door->activeSelf());
  hub.InputHoldUp();
  EXPECT_FALSE(door->activeSelf());
}

TEST(PlayerIdTest, TheLabelShowsAStableDeviceIdAndCopiesIt) {
  testing_support::TestWorld tw;
  GameObject* go = tw.world().createObject("Id");
  auto* label = go->addComponent<engine::Text>();
  auto* id = go->addComponent<pondaro::PlayerId>();
  id->text = label;
  // The label is filled in during the first frame, so the text field has to be set before this
  // step.
  tw.step();
  const std::string shown = label->text();
  EXPECT_GE(shown.size(), 16u);
  EXPECT_EQ(shown, engine::device::uniqueIdentifier()) << "stable";
  id->CopyText();
  EXPECT_EQ(engine::device::clipboardText(), shown);
}

}  // namespace
}  // namespace placeables_test
