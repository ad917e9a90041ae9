/*
 * Follows drops from spawning through the pause, the pile and reuse, and checks how a dropping
 * fertilises plots. A killed drop goes into offDrops under its template's name and is handed out
 * by the next spawn of that template. A fresh drop has to wait before it can be piled, so tests
 * run the clock past 0.4 seconds first. The held tool matters throughout: the pickup tool allows
 * piling, and switching away from it empties the pile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FarmWorld.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Body.h"
#include "engine/physics/Shape.h"
#include "engine/scene/World.h"
#include "engine/time/TimeSpan.h"
#include "game/core/GameManager.h"
#include "game/farm/PoopControl.h"
#include "game/persistence/FarmManager.h"
#include "game/screens/ToolSelector.h"

namespace farm_test {
namespace {

using pondaro::DropItemControl;
using types = DropItemControl::types;

using DropTest = FarmTest;

TEST_F(DropTest, EachTemplateReusesOnlyItsOwnIdleDrops) {
  Start();
  DropItemControl* carrot = Spawn("DropItem", "Carrot", {1, 1});
  DropItemControl* poop = Spawn("Poop", "Poop", {3, 1});
  tw.step();
  carrot->KillItem();
  poop->KillItem();
  // Killing the dropping again must not list it twice, or two later spawns would receive the same
  // object.
  poop->KillItem();
  EXPECT_EQ(DropItemControl::offDrops["DropItem"].size(), 1u);
  EXPECT_EQ(DropItemControl::offDrops["Poop"].size(), 1u) << "a drop killed twice is listed once";

  // The idle dropping is chosen even though an idle carrot drop exists, because each template has
  // its own list. Sharing one list would return an object without PoopControl.
  DropItemControl* again = Spawn("Poop", "Poop", {5, 5});
  EXPECT_EQ(again, poop);
  EXPECT_NE(again->getComponent<pondaro::PoopControl>(), nullptr);
  EXPECT_EQ(again->gameObject().name(), "Poop");
  DropItemControl* second = Spawn("DropItem", "Carrot", {6, 6});
  EXPECT_EQ(second, carrot);
  EXPECT_EQ(second->getComponent<pondaro::PoopControl>(), nullptr);
  // The spawn before this one took the only idle carrot drop, so the list is empty and a new
  // object has to be made.
  DropItemControl* fresh = Spawn("DropItem", "Carrot", {7, 7});
  EXPECT_NE(fresh, carrot) << "no idle drop left: a new one";
  EXPECT_TRUE(DropItemControl::offDrops["DropItem"].empty());
}

TEST_F(DropTest, AReusedDropStandsAtTheNewPlaceWithNoParent) {
  Start();
  DropItemControl* drop = Spawn("DropItem", "Carrot", {1, 1});
  tw.step();
  drop->KillItem();
  EXPECT_FALSE(drop->gameObject().activeSelf());
  pondaro::GameManager* game = pondaro::GameManager::main.get();
  // The field is passed as parent and 3 as depth, but a reused drop ends up with no parent and a
  // depth of 0. It also starts its pause again, going from picked to pickup within 0.45 seconds.
  engine::GameObject* made = game->SpawnObj(game->GetSpawn("DropItem"),
                                            pondaro::FarmManager::main->spawnField(), {4, 5, 3});
  EXPECT_EQ(made, &drop->gameObject());
  EXPECT_TRUE(made->activeSelf());
  EXPECT_EQ(made->transform().parent(), nullptr);
  EXPECT_EQ(made->transform().position(), engine::Vec3(4, 5, 0));
  EXPECT_EQ(drop->type, types::picked);
  tw.run(0.45f);
  EXPECT_EQ(drop->type, types::pickup);
}

TEST_F(DropTest, AReloadEmptiesTheIdleListOfEveryTemplate) {
  Start();
  Spawn("DropItem", "Carrot", {1, 1})->KillItem();
  Spawn("Poop", "Poop", {2, 1})->KillItem();
  tw.focus(false);
  tw.step(2);
  // The clock moves 31 minutes while the game is out of focus, and regaining focus then causes the
  // reload.
  tw.advanceClock(engine::TimeSpan::fromMinutes(31));
  tw.focus(true);
  tw.step(3);
  // The lists belong to the class and not to a scene object, so an entry kept across the reload
  // would hand a drop of the old world to the next spawn.
  for (const auto& [name, idle] : DropItemControl::offDrops) {
    EXPECT_TRUE(idle.empty()) << name;
  }
  DropItemControl* fresh = Spawn("Poop", "Poop", {3, 3});
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->gameObject().activeSelf());
}

TEST_F(DropTest, AStillDropStopsAndAMovingOneKeepsItsSpeed) {
  Start();
  DropItemControl* still = Spawn("DropItem", "Carrot", {1, 1});
  DropItemControl* moving = Spawn("Poop", "Poop", {-5, -5});
  EXPECT_FALSE(still->move);
  EXPECT_TRUE(moving->move);
  tw.run(1);
  EXPECT_EQ(still->rigi->velocity(), engine::Vec2());
  EXPECT_NEAR(moving->rigi->velocity().magnitude(), moving->speed, 0.05f);
  const float y = still->transform().position().y;
  // The order falls as y rises, so drops lower on the screen are drawn in front. At y = 1 the
  // result is 2 - 100 = -98.
  EXPECT_EQ(still->sort->order, engine::mathf::roundToInt(2 - 100 * y)) << "above a plot at y";
}

TEST_F(DropTest, APileTakesDropsAfterTheirPauseUpToOneMoreThanItsLimit) {
  Start();
  Hold(Tool("pickup"));
  tw.step();
  pondaro::ObjectPileUp& pile = Pile();
  EXPECT_EQ(pile.itemLimit, 10);
  std::vector<DropItemControl*> drops;
  for (int k = 0; k < 12; ++k) drops.push_back(Spawn("DropItem", "Carrot", {-10.0f - k, 0}));
  tw.step();
  // This call comes before the pause is over and must leave the drop on the ground, although the
  // right tool is held and the pile is empty.
  pile.PileUp(drops[0]);
  EXPECT_FALSE(drops[0]->inPile) << "a fresh drop waits 0.4 s";
  tw.run(0.45f);
  for (DropItemControl* drop : drops) {
    // HasRoom still agrees when the pile holds 10, so drops 0 to 10 go in and the twelfth, at
    // index 11, is refused.
    if (pile.HasRoom()) pile.PileUp(drop);
  }
  EXPECT_EQ(pile.PileCount(), 11);
  EXPECT_FALSE(drops[11]->inPile);
  EXPECT_EQ(pile.ReturnPile().front(), drops[0]);
  for (int k = 0; k < 11; ++k) {
    EXPECT_TRUE(drops[k]->inPile);
    // A piled drop becomes a kinematic trigger, so it neither falls nor pushes anything while
    // carried. Both settings have to be reversed on release.
    EXPECT_TRUE(drops[k]->coll->isTrigger());
    EXPECT_EQ(drops[k]->rigi->kind(), engine::BodyKind::Kinematic);
  }
  tw.run(0.3f);
  // Each rests above the one below.
  EXPECT_GT(drops[3]->transform().localPosition().y, drops[2]->transform().localPosition().y);

  // Changing the tool is what empties the pile. The drops can be picked up again immediately,
  // unlike freshly spawned ones.
  Hold(Tool("hand"));
  EXPECT_EQ(pile.PileCount(), 0);
  for (int k = 0; k < 11; ++k) {
    EXPECT_FALSE(drops[k]->inPile);
    EXPECT_EQ(drops[k]->type, types::pickup) << "at once, not after a pause";
    EXPECT_FALSE(drops[k]->coll->isTrigger());
    EXPECT_EQ(drops[k]->rigi->kind(), engine::BodyKind::Dynamic);
    EXPECT_EQ(drops[k]->transform().parent(), pondaro::FarmManager::main->spawnField())
        << "back in the field that saves it";
  }
}

TEST_F(DropTest, OnlyThePickUpToolPilesAndADropNeverPiledStaysOnTheGround) {
  Start();
  Hold(Tool("pickup"));
  DropItemControl* drop = Spawn("DropItem", "Carrot", {-3, 0});
  DropItemControl* fixed = Spawn("DropItem", "Carrot", {-5, 0});
  fixed->type = types::non;
  tw.run(0.45f);
  // The field is set directly to change only which tool is current. Calling Hold would also run
  // the tool change that empties the pile.
  pondaro::ToolSelector::currentTool = &Tool("hand");
  Pile().PileUp(drop);
  EXPECT_FALSE(drop->inPile);
  pondaro::ToolSelector::currentTool = &Tool("pickup");
  Pile().PileUp(fixed);
  EXPECT_FALSE(fixed->inPile);
  Pile().PassPile({drop});
  EXPECT_TRUE(drop->inPile);
}

TEST_F(DropTest, TheFarmerWalkingOntoADropPilesIt) {
  Start();
  Hold(Tool("pickup"));
  DropItemControl* drop = Spawn("DropItem", "Carrot", {20, 19.7f});
  // The run is longer than the 0.4 second pause, so the drop can still be piled by contact after
  // it becomes ready.
  tw.run(0.6f);
  EXPECT_TRUE(drop->inPile);
  EXPECT_EQ(drop->transform().parent(), &Pile().transform());
  EXPECT_EQ(Played("BounceB") > 0, true);
}

TEST_F(DropTest, ADroppingFertilisesTwoWateredPlotsAndIsUsedUpOnTheSecond) {
  Start();
  pondaro::CropControl* dry = Plot({0, 0}, pondaro::CropControl::states::crop, 1, 1);
  pondaro::CropControl* empty = Plot({2, 0}, pondaro::CropControl::states::plow, 0, 0);
  pondaro::CropControl* wet1 = Plot({4, 0}, pondaro::CropControl::states::damp, 1, 1);
  pondaro::CropControl* wet2 = Plot({6, 0}, pondaro::CropControl::states::damp, 1, 0);
  DropItemControl* poop = Spawn("Poop", "Poop", {-5, 5});
  tw.step();
  auto* control = poop->getComponent<pondaro::PoopControl>();
  // With the hand held, the farmer cannot pile the dropping while it is moved from plot to plot.
  Hold(Tool("hand"));
  for (pondaro::CropControl* plot : {dry, empty, wet1}) {
    // Half a unit on each axis moves the dropping to the middle of the plot, and the frames after
    // it let the contact register. Dry and empty plots are remembered in cropObj too, but they use
    // nothing up.
    poop->transform().setPosition(plot->transform().position() + engine::Vec3(0.5f, 0.5f, 0));
    tw.step(3);
    EXPECT_EQ(control->cropObj.get(), plot);
  }
  EXPECT_EQ(control->value, 1);
  EXPECT_TRUE(poop->gameObject().activeSelf());
  EXPECT_EQ(dry->state, pondaro::CropControl::states::crop);
  EXPECT_EQ(wet1->state, pondaro::CropControl::states::plow);
  // One use is left after the first damp plot, so this second one spends it: the dropping is
  // switched off and returns to its idle list. Growth 0 does not prevent the harvest.
  poop->transform().setPosition(wet2->transform().position() + engine::Vec3(0.5f, 0.5f, 0));
  tw.step(3);
  EXPECT_EQ(wet2->state, pondaro::CropControl::states::plow);
  EXPECT_FALSE(poop->gameObject().activeSelf());
  EXPECT_EQ(DropItemControl::offDrops["Poop"].size(), 1u);
  EXPECT_EQ(Tool("poop").strength, 10) << "a dropping's tool is never worn";
}

}  // namespace
}  // namespace farm_test
