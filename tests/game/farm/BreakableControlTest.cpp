/*
 * Hits breakable objects with tools and brings worn tools to fixers, checking hit points, tool
 * strength, drops, saved records and uses left. Rock and Fixer build the two kinds of object, and
 * both need Start first, as do the farmer and the tools. Most cases call CollisionCheck, KillObj
 * or ResetToolDecay directly; two go through physics shapes to show that a touch leads to the same
 * result. Farm updates and tool changes are also triggered by hand, so each test decides when hit
 * points grow back and uses are refilled.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EconomyWorld.h"
#include "engine/physics/Body.h"
#include "engine/physics/CircleShape.h"
#include "engine/util/Random.h"
#include "game/core/EventManager.h"
#include "game/farm/BreakableControl.h"
#include "game/farm/ToolFixer.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/StoreObjControl.h"

namespace {

using farm_test::EconomyTest;
using pondaro::BreakableControl;
using pondaro::ToolClass;
using pondaro::ToolFixer;

class BreakableControlTest : public EconomyTest {
 protected:
  // The rock goes under the farm's spawn field, which is what puts it among the objects saved with
  // the farm. It stays inactive until its fields are set, so that it starts with the given hit
  // points.
  BreakableControl& Rock(int value, int maxValue) {
    engine::GameObject* go = world().createObject("Rock", FarmField(), false);
    auto* rock = go->addComponent<BreakableControl>();
    rock->types = {ToolClass::tools::cut};
    rock->value = value;
    rock->maxValue = maxValue;
    rock->dropItem = engine::AssetRef<pondaro::ItemObj>("Items/Wood");
    go->setActive(true);
    tw.step();
    return *rock;
  }
  engine::Transform* FarmField() { return pondaro::FarmManager::main->spawnField(); }
  // The building may be null, and then the fill is used as it is, without a level. The sign is a
  // child of the fixer and shows while uses are left.
  ToolFixer& Fixer(pondaro::UpgradableControl* building, float fill) {
    engine::GameObject* go = world().createObject("Well", nullptr, false);
    auto* fixer = go->addComponent<ToolFixer>();
    fixer->upgraded = building;
    fixer->fillAmount = fill;
    fixer->display = world().createObject("Sign", &go->transform());
    go->setActive(true);
    tw.step();
    return *fixer;
  }
  // Compares ids, so drops of other items do not count.
  int WoodDrops() {
    int n = 0;
    for (pondaro::DropItemControl* d : Drops()) n += d->id == Item("Wood").id ? 1 : 0;
    return n;
  }
};

TEST_F(BreakableControlTest, TheRightToolBreaksItOnTheLastHitAndWearsTheToolEachTime) {
  Start();
  ToolClass& sickle = Tool("cut");
  Hold(sickle);
  BreakableControl& rock = Rock(3, 3);
  rock.CollisionCheck(&Farmer().gameObject(), "plow");  // not a tool that damages it
  rock.CollisionCheck(nullptr, "cut");                  // nothing hit it
  EXPECT_EQ(rock.value, 3);
  // Shown is checked before each hit, so the rock must still stand at 3, 2 and 1 hit points and
  // vanish with the third hit.
  for (int hit = 1; hit <= 3; ++hit) {
    EXPECT_TRUE(rock.Shown()) << hit;
    rock.CollisionCheck(&Farmer().gameObject(), "cut");
  }
  EXPECT_EQ(rock.value, 0);
  EXPECT_FALSE(rock.Shown());
  // Exactly three points of wear: the two calls above that did no damage cost the tool nothing
  // either.
  EXPECT_FLOAT_EQ(sickle.strength, 10 - 3);
  // Broken, it is still kept with the farm, so that it can grow back.
  const auto saved = pondaro::FarmManager::main->StoreField->SavedObjects();
  EXPECT_NE(std::find(saved.begin(), saved.end(), static_cast<pondaro::IStoreable*>(&rock)),
            saved.end());
}

TEST_F(BreakableControlTest, AWornOutToolKnocksHitPointsOffButBreaksNothing) {
  Start();
  ToolClass& sickle = Tool("cut");
  Hold(sickle);
  sickle.strength = 1;
  BreakableControl& rock = Rock(1, 1);
  rock.CollisionCheck(&Farmer().gameObject(), "cut");  // the tool is worn to 0 by this hit
  // Hit points at 0 are not enough: the tool must have strength left after its wear. With 5 the
  // next hit breaks the rock, although its value was already 0.
  EXPECT_EQ(rock.value, 0);
  EXPECT_TRUE(rock.Shown());
  sickle.strength = 5;
  rock.CollisionCheck(&Farmer().gameObject(), "cut");
  EXPECT_FALSE(rock.Shown());
}

TEST_F(BreakableControlTest, ThreeBreaksInFourLeaveADrop) {
  Start();
  Hold(Tool("cut"));
  // Without this the sickle would wear down over the 200 breaks, and a worn-out tool breaks
  // nothing.
  Tool("cut").decay = false;
  // A fixed seed gives the same count on every run. The expected number is 200 * 3 / 4 = 150, and
  // 126 to 174 pass.
  engine::random().seed(7);
  const int breaks = 200;
  for (int k = 0; k < breaks; ++k) Rock(1, 1).KillObj();
  // Lets the new drops enter the world before they are counted.
  tw.step();
  const int drops = WoodDrops();
  EXPECT_GT(drops, breaks * 3 / 4 - 25);
  EXPECT_LT(drops, breaks * 3 / 4 + 25);
}

TEST_F(BreakableControlTest, HitPointsGrowBackOnePerFarmUpdateUpToTheMost) {
  Start();
  BreakableControl& rock = Rock(1, 3);
  // From 1 of 3 the value goes to 2 and 3, and the third update leaves it at 3.
  const std::vector<int> expected = {2, 3, 3};
  for (int want : expected) {
    rock.callUpdate();
    EXPECT_EQ(rock.value, want);
  }
  const pondaro::StoreDataClass record = rock.ReturnData();
  EXPECT_EQ(record.i[0], 3);
  BreakableControl& other = Rock(1, 3);
  // The first integer holds the hit points and the string the object's name.
  other.SetData({{0, 150, -50}, {}, {"Stump"}});
  EXPECT_EQ(other.value, 0);
  EXPECT_EQ(other.name(), "Stump");
  // An empty record gives 1 hit point and does not keep the 0 loaded just before.
  other.SetData({});
  EXPECT_EQ(other.value, 1);
  // A broken one saved at 0 stays off when it is loaded again.
  engine::GameObject* go = world().createObject("Rock", FarmField(), false);
  // The record is set before the object is switched on, so this also checks that starting up does
  // not bring the broken rock back.
  auto* loaded = go->addComponent<BreakableControl>();
  loaded->SetData({{0, 0, 0}, {}, {"Rock"}});
  go->setActive(true);
  tw.step();
  EXPECT_FALSE(loaded->Shown());
}

TEST_F(BreakableControlTest, AToolObjectDamagesItOnlyWhenNamedAfterAToolKindThatBreaksIt) {
  Start();
  Hold(Tool("cut"));
  BreakableControl& rock = Rock(3, 3);
  rock.gameObject().addComponent<engine::CircleShape>()->setRadius(0.3f);
  tw.step();
  struct Case {
    const char* name;
    const char* tag;
    int value;  // after the touch
  };
  // The one row that does damage comes last, so every row starts from 3 hit points. It needs both
  // the "Tool" tag and a name among the rock's types.
  const Case cases[] = {{"plow", "Tool", 3}, {"cut", "Untagged", 3}, {"cut", "Tool", 2}};
  for (const Case& c : cases) {
    engine::GameObject* tool = world().createObject(c.name);
    tool->setTag(c.tag);
    // A kinematic body takes part in contacts but is not pushed away by the rock, so the tool
    // stays where it is put.
    tool->addComponent<engine::Body>()->setKind(engine::BodyKind::Kinematic);
    auto* blade = tool->addComponent<engine::CircleShape>();
    blade->setRadius(0.2f);
    blade->setTrigger(true);  // like the farmer's tool in hand
    tool->transform().setPosition(rock.transform().position());
    tw.step(3);
    EXPECT_EQ(rock.value, c.value) << c.name << " " << c.tag;
    // The steps let the contact end before the next tool is placed on the same spot.
    world().destroy(tool);
    tw.step(2);
  }
}

TEST_F(BreakableControlTest, AFixerRestoresItsFillTimesTheBuildingLevelThreeTimesPerToolChange) {
  Start();
  pondaro::UpgradableControl& bench = Building("Bench", {0, 0, 0});
  bench.currentconfig = 2;
  ToolFixer& fixer = Fixer(&bench, 10);
  ToolClass& hoe = Tool("plow");
  hoe.topStrength = 100;
  for (int use = 1; use <= 4; ++use) {
    hoe.strength = 10;
    fixer.ResetToolDecay(&hoe);
    // The fill of 10 times level 2 adds 20, so 10 becomes 30. The fourth use finds no uses left
    // and adds nothing.
    EXPECT_FLOAT_EQ(hoe.strength, use <= 3 ? 30 : 10) << use;
  }
  EXPECT_EQ(fixer.usesNow, 0);
  EXPECT_FALSE(fixer.display->activeSelf());
  // One of each sound per repair; the fourth, empty use is silent.
  EXPECT_EQ(Played("Twank"), 3);
  EXPECT_EQ(Played("Clink"), 3);
  // Used up: a tool change gives it the building's level in uses.
  pondaro::EventManager::main->ToolChange();
  EXPECT_EQ(fixer.usesNow, 2);
  EXPECT_TRUE(fixer.display->activeSelf());
  // Takes one of the two uses, so the next tool change meets a fixer that is not used up.
  fixer.ResetToolDecay(&hoe);
  pondaro::EventManager::main->ToolChange();  // uses left: back to three
  EXPECT_EQ(fixer.usesNow, 3);
  // A full tool takes no use; the watering can splashes.
  hoe.strength = 100;
  // The hoe is at its topStrength of 100, so the count stays at 3.
  fixer.ResetToolDecay(&hoe);
  EXPECT_EQ(fixer.usesNow, 3);
  ToolClass& can = Tool("water");
  can.strength = 1;
  fixer.ResetToolDecay(&can);
  EXPECT_EQ(Played("Splash"), 1);
  // 1 plus 20 would be 21, but the can holds at most 10.
  EXPECT_FLOAT_EQ(can.strength, 10);  // limited by its maximum
}

TEST_F(BreakableControlTest, AFixerOfABrokenBuildingUsesItsRepairsUpAndRestoresNothing) {
  Start();
  pondaro::UpgradableControl& well = Building("WellHouse", {0, 10});
  ToolFixer& fixer = Fixer(&well, 10);
  ToolClass& can = Tool("water");
  can.strength = 2;
  // At level 0 the fill becomes 10 * 0, so the can stays at 2 while each call still takes one of
  // the three uses.
  for (int use = 0; use < 3; ++use) fixer.ResetToolDecay(&can);
  EXPECT_FLOAT_EQ(can.strength, 2);
  EXPECT_EQ(fixer.usesNow, 0);
  pondaro::EventManager::main->ToolChange();
  EXPECT_EQ(fixer.usesNow, 0);  // level 0: no uses until it is repaired
  ToolFixer& alone = Fixer(nullptr, 4);
  alone.ResetToolDecay(&can);
  // With no building the plain fill counts: 2 + 4 = 6.
  EXPECT_FLOAT_EQ(can.strength, 6);
}

TEST_F(BreakableControlTest, TheFarmersToolIsRepairedWhenItTouchesTheFixer) {
  Start();
  ToolFixer& fixer = Fixer(nullptr, 5);
  fixer.gameObject().addComponent<engine::CircleShape>()->setTrigger(true);
  ToolClass& can = Tool("water");
  // The tool must be in the farmer's hand, since it is the held tool that touches the fixer.
  Hold(can);
  can.strength = 1;
  fixer.transform().setPosition(Farmer().transform().position());
  tw.step(3);
  // 1 + 5 = 6, and one use is gone: staying in contact over the three steps repairs just once.
  EXPECT_FLOAT_EQ(can.strength, 6);
  EXPECT_EQ(fixer.usesNow, 2);
}

}  // namespace
