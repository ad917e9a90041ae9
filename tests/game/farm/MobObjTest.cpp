/*
 * Tests how a duck, driven by MobObj, eats, walks, gets hungry, is saved and reacts to contact.
 * Its state ties these together: an Idle duck accepts food, a meal puts it in Eat, and Non marks a
 * duck that is selected or off screen and stays put. growthNow counts food up to maxGrowth,
 * lifeNow counts love up to maxLife, and configNow is the grade that decides its looks and
 * unlocks. Some tests call the duck directly, while others write or save the farm file and then
 * load it, so the record must be in place before the farm starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DuckWorld.h"
#include "engine/physics/Visibility.h"
#include "engine/scene/World.h"
#include "engine/storage/FileStore.h"
#include "engine/time/TimeSpan.h"
#include "engine/util/Random.h"
#include "game/core/ParticleManager.h"
#include "game/farm/DropItemControl.h"
#include "game/persistence/UserManager.h"

namespace {

using duck_test::DuckTest;
using pondaro::MobObj;
using State = MobObj::mobStates;

class MobObjTest : public DuckTest {};

// A duck before a meal and what must be true of it afterwards. The growth is expected at once, the
// rest only when the drop falls a second later.
struct Meal {
  const char* what;
  float rndGrowth;
  float growthBefore;
  int lifeBefore;
  int configNow;
  float growthAfter;
  int lifeAfter;
  std::vector<int> levelUps;
  int heartLevel;
  bool loopHearts;
};

TEST_F(MobObjTest, AMealLeavesItsDropASecondLaterAndAFillingOnePaysExperienceAndLove) {
  // A carrot adds 1 to growth, and a duck that reaches 3 is full and earns love. With rndGrowth at
  // 1 or less the gain is certain to be 2, so 0 becomes 2, while 4 would become 6 and stops at
  // maxLife, 5. The level-up reports the duck's grade, and the same number of level hearts
  // appears.
  const Meal meals[] = {
      {"a bite short of full", 1, 0, 0, 1, 1, 0, {}, 0, false},
      {"the filling bite", 1, 2, 0, 1, 3, 2, {1}, 1, false},
      {"love stops at maxLife and starts the looping hearts", 1, 2, 4, 2, 3, 5, {2}, 2, true},
      {"grade 0 pays 0 and shows no level hearts", 0.5f, 2, 0, 0, 3, 2, {0}, 0, false},
  };
  Start();
  for (const Meal& m : meals) {
    SCOPED_TRACE(m.what);
    notes->levelUps.clear();
    MobObj& duck = Spawn({}, [&](MobObj& d) {
      d.rndGrowth = m.rndGrowth;
      d.growthNow = m.growthBefore;
      d.lifeNow = m.lifeBefore;
      d.configNow = m.configNow;
    });
    const int drops = CountNamed("DropItem");
    const int gulps = Played("Gulp");
    duck_test::Food& carrot = FoodOf("Carrot");
    ASSERT_EQ(duck.state, State::Idle);
    duck.ItemGet(&carrot);
    EXPECT_EQ(duck.state, State::Eat);
    EXPECT_EQ(duck.growthNow, m.growthAfter);
    EXPECT_EQ(carrot.eaten, 1);
    EXPECT_EQ(Played("Gulp"), gulps + 1);
    EXPECT_EQ(duck.DisplayShown(), m.growthAfter < duck.maxGrowth);

    // The two runs end at 0.95 s and 1.05 s, one on each side of the second that the drop takes.
    tw.run(0.95f);
    EXPECT_EQ(CountNamed("DropItem"), drops) << "the drop follows one second after the meal";
    EXPECT_TRUE(notes->levelUps.empty());
    tw.run(0.1f);
    EXPECT_EQ(CountNamed("DropItem"), drops + 1);
    EXPECT_EQ(notes->levelUps, m.levelUps);
    EXPECT_EQ(duck.lifeNow, m.lifeAfter);
    EXPECT_EQ(Particles("HeartLevel"), m.heartLevel);
    EXPECT_EQ(duck.transform().find("LoopHearts") != nullptr, m.loopHearts);
    EXPECT_NE(duck.state, State::Eat);
    // The level hearts come from one shared effect, so they are cleared here; otherwise the next
    // row would count this row's hearts as well.
    pondaro::ParticleManager::main->Effect("HeartLevel")->clear();
    world().destroy(&duck.gameObject());
    tw.step();
  }
}

TEST_F(MobObjTest, WhatAMealLeavesDependsOnTheProductsName) {
  Start();
  const std::pair<const char*, const char*> products[] = {{"Items/Egg", "DropItem"},
                                                          {"Items/Poop", "Poop"}};
  for (const auto& [product, templateName] : products) {
    SCOPED_TRACE(product);
    MobObj& duck =
        Spawn({}, [&](MobObj& d) { d.giveItems = {engine::AssetRef<pondaro::ItemObj>(product)}; });
    const int before = CountNamed(templateName);
    duck.ItemGet(&FoodOf("Carrot"));
    tw.run(1.05f);
    ASSERT_EQ(CountNamed(templateName), before + 1);
    // New objects are added at the end of the field's children, so the last one is the drop that
    // just fell and not the duck.
    const auto* drop = Field()
                           .transform()
                           .children()
                           .back()
                           ->gameObject()
                           .getComponent<pondaro::DropItemControl>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->id, engine::AssetRef<pondaro::ItemObj>(product)->id);
  }
}

TEST_F(MobObjTest, OffersOutsideTheRulesAreIgnored) {
  Start();
  struct Offer {
    const char* what;
    const char* food;
    State state;
    float growth;
  };
  // Each row breaks one rule. A growth of 3 is a full duck, which takes no more food until the
  // farm update sets it back to 0.
  const Offer offers[] = {
      {"a walking duck does not eat", "Carrot", State::Walk, 0},
      {"a full duck waits for the farm update", "Carrot", State::Idle, 3},
      {"food it does not want", "Grass", State::Idle, 0},
      {"a selected duck", "Carrot", State::Non, 0},
  };
  for (const Offer& o : offers) {
    SCOPED_TRACE(o.what);
    MobObj& duck = Spawn({}, [&](MobObj& d) { d.growthNow = o.growth; });
    duck.state = o.state;
    duck_test::Food& food = FoodOf(o.food);
    duck.ItemGet(&food);
    EXPECT_EQ(food.eaten, 0);
    EXPECT_EQ(duck.growthNow, o.growth);
    EXPECT_EQ(duck.state, o.state);
  }
  MobObj& duck = Spawn();
  duck.ItemGet(nullptr);
  EXPECT_EQ(duck.state, State::Idle);
  // Running past the one-second delay shows that none of the refused offers has left a drop
  // waiting.
  tw.run(1.1f);
  EXPECT_EQ(CountNamed("DropItem"), 0);
}

// Positions once per frame while the duck waits and walks.
std::vector<engine::Vec2> Track(DuckTest& test, testing_support::TestWorld& tw, MobObj& duck,
                                float seconds, float frameTime) {
  std::vector<engine::Vec2> path;
  // Whole frames only: a remainder shorter than a frame is cut off.
  const int frames = static_cast<int>(seconds / frameTime);
  for (int k = 0; k < frames; ++k) {
    tw.step(1, frameTime);
    path.push_back(duck.transform().position().xy());
  }
  (void)test;
  return path;
}

TEST_F(MobObjTest, ItWaitsThenWalksAtMostItsDistanceAtItsSpeedThenWaitsAgain) {
  Start();
  MobObj& duck = Spawn();
  const float frame = testing_support::TestWorld::kFrameTime;
  const std::vector<engine::Vec2> path = Track(*this, tw, duck, 14, frame);
  // Split the path into walks (frames that moved) and the waits between them.
  std::vector<std::pair<int, int>> walks;
  // A walk is stored as the last frame before it moved and the last frame in which it moved.
  // Movement in frames 5, 6 and 7 gives the pair (4, 7); a frame that does not follow directly on
  // the last one starts a new walk.
  for (size_t k = 1; k < path.size(); ++k) {
    const float step = (path[k] - path[k - 1]).magnitude();
    EXPECT_LE(step, duck.speed + 1e-5f) << "frame " << k;
    if (step == 0) continue;
    if (walks.empty() || walks.back().second != static_cast<int>(k) - 1) {
      walks.emplace_back(static_cast<int>(k) - 1, static_cast<int>(k));
    } else {
      walks.back().second = static_cast<int>(k);
    }
  }
  ASSERT_GE(walks.size(), 2u);
  for (size_t w = 0; w < walks.size(); ++w) {
    const auto [from, to] = walks[w];
    EXPECT_LE((path[to] - path[from]).magnitude(), duck.targetDist + 1e-4f) << "walk " << w;
    // The first walk has no walk before it to measure a wait from. Later waits may fall up to two
    // frames short of waitTime, since both ends are known only to the frame.
    if (w == 0) continue;
    const float waited = static_cast<float>(from - walks[w - 1].second) * frame;
    EXPECT_GE(waited, duck.waitTime - 2 * frame) << "wait before walk " << w;
  }
}

TEST_F(MobObjTest, ItWalksAsFarInASecondAtAnyFrameRate) {
  Start();
  for (const float hz : {60.0f, 144.0f, 30.0f}) {
    SCOPED_TRACE(hz);
    // No wait and a target 100 away keep the duck walking for the whole second, so the distance
    // depends on its speed alone.
    MobObj& duck = Spawn({}, [](MobObj& d) {
      d.waitTime = 0;
      d.targetDist = 100;
    });
    duck.CheckState();
    ASSERT_EQ(duck.state, State::Walk);
    engine::Vec2 last = duck.transform().position().xy();
    float walked = 0;
    for (const engine::Vec2 p : Track(*this, tw, duck, 1, 1.0f / hz)) {
      walked += (p - last).magnitude();
      last = p;
    }
    // speed is the distance per frame at 60 frames a second, so a second covers 60 times that at
    // any rate. The slack of two such steps equals one whole frame at 30 Hz.
    EXPECT_NEAR(walked, 60 * duck.speed, 2 * duck.speed);
    world().destroy(&duck.gameObject());
    tw.step();
  }
}

TEST_F(MobObjTest, TheRecordHoldsTheNamesTheValuesAndThePartsAndSurvivesARestart) {
  Start();
  MobObj& duck = Spawn({1.239f, -2.5f, 0}, [](MobObj& d) {
    d.gameObject().setName("Daisy");
    d.growthNow = 2;
    d.lifeNow = 3;
    d.configs = {1, 0, 0};
    d.rndGrowth = 1.5f;
    d.speed = 0.34f;
  });
  const pondaro::StoreDataClass record = duck.ReturnData();
  EXPECT_EQ(record.s, (std::vector<std::string>{"Duck", "Daisy"}));
  // Values are stored as whole numbers: the position in hundredths, and growth, rndGrowth and
  // speed in tenths. Digits beyond that are cut, so x 1.239 is stored as 123 and comes back as
  // 1.23, and speed 0.34 is stored as 3 and comes back as 0.3.
  EXPECT_EQ(record.i, (std::vector<int32_t>{1, 5, 3, 123, -250, 20, 3, 15, 3, 1, 0, 0, 0}));

  Save();
  RestartFarm();
  engine::GameObject* back = world().find("FarmData/Field/Daisy");
  ASSERT_NE(back, nullptr);
  const MobObj& again = *back->getComponent<MobObj>();
  EXPECT_EQ(again.prefabName, "Duck");
  EXPECT_EQ(again.configNow, 1);
  EXPECT_EQ(again.growthNow, 2);
  EXPECT_EQ(again.lifeNow, 3);
  EXPECT_EQ(again.configs, (std::vector<int>{1, 0, 0}));
  EXPECT_FLOAT_EQ(again.rndGrowth, 1.5f);
  EXPECT_FLOAT_EQ(again.speed, 0.3f);
  EXPECT_NEAR(again.transform().position().x, 1.23f, 1e-5f);
  EXPECT_NEAR(again.transform().position().y, -2.5f, 1e-5f);
}

// The template's speed of 0.02 is 0.2 in tenths and is stored as 0. A stored 0 must not be taken
// as the speed, or the duck would stand still after a restart.
TEST_F(MobObjTest, ASpeedTooSmallForTheRecordKeepsTheTemplatesSpeed) {
  Start();
  Spawn({}, [](MobObj& d) { d.gameObject().setName("Slow"); });
  Save();
  RestartFarm();
  EXPECT_FLOAT_EQ(world().find("FarmData/Field/Slow")->getComponent<MobObj>()->speed, 0.02f);
}

struct Hunger {
  const char* what;
  float growth;
  int life;
  int lifeAfter;
};

TEST_F(MobObjTest, TheFarmUpdateMakesDucksHungryAndUnfedOnesWithLittleLoveLoseSome) {
  // These rows have a certain outcome; the one left to chance has its own test below. Growth 2
  // means the duck was fed, and a love of 3 equals maxGrowth, which is already enough to keep it.
  const Hunger cases[] = {
      {"a fed duck keeps its love", 2, 1, 1},
      {"love at maxGrowth is never lost", 0, 3, 3},
      {"love does not go below 0", 0, 0, 0},
  };
  Start();
  for (const Hunger& h : cases) {
    Spawn({}, [&](MobObj& d) {
      d.gameObject().setName(h.what);
      d.growthNow = h.growth;
      d.lifeNow = h.life;
    });
  }
  // The order matters: the ducks are saved, the clock moves on 31 minutes, and only the restarted
  // farm notices the time away and runs the update. Growth ends at 0 even for the duck that had
  // been fed.
  Save();
  tw.advanceClock(engine::TimeSpan::fromMinutes(31));
  RestartFarm();
  for (const Hunger& h : cases) {
    SCOPED_TRACE(h.what);
    const MobObj* duck =
        world().find(std::string("FarmData/Field/") + h.what)->getComponent<MobObj>();
    EXPECT_EQ(duck->growthNow, 0);
    EXPECT_EQ(duck->lifeNow, h.lifeAfter);
    EXPECT_TRUE(duck->DisplayShown());
  }
}

TEST_F(MobObjTest, AnUnfedDuckWithLittleLoveLosesSomeMostOfTheTime) {
  engine::seedRandom(7);  // a fixed draw sequence, so the odds check cannot flake
  Start();
  MobObj& duck = Spawn();
  int losses = 0;
  for (int k = 0; k < 300; ++k) {
    // callUpdate changes both values, so each round sets them back to an unfed duck with one
    // heart.
    duck.growthNow = 0;
    duck.lifeNow = 1;
    duck.callUpdate();
    losses += duck.lifeNow == 0;
  }
  // r from 0 to 3 exceeds 1 with odds 2/3.
  EXPECT_NEAR(losses / 300.0, 2.0 / 3.0, 0.1);
}

TEST_F(MobObjTest, AboveOneTheRandomnessMakesTwoHeartsRarer) {
  engine::seedRandom(7);  // a fixed draw sequence, so the odds check cannot flake
  Start();
  MobObj& duck = Spawn({}, [](MobObj& d) {
    d.rndGrowth = 4;
    // 400 meals of at most 2 hearts add up to 800, so the cap of 1000 never shortens a gain.
    d.maxLife = 1000;
  });
  int doubles = 0;
  constexpr int kMeals = 400;
  for (int k = 0; k < kMeals; ++k) {
    // Love is paid only to a full duck, and calling GiveItem directly skips the one-second wait
    // after a meal.
    duck.growthNow = static_cast<float>(duck.maxGrowth);
    const int before = duck.lifeNow;
    duck.GiveItem();
    const int gain = duck.lifeNow - before;
    ASSERT_TRUE(gain == 1 || gain == 2) << gain;
    doubles += gain == 2;
  }
  // Two hearts when r from 0 to 4 is at most 1: odds 1 / 4.
  EXPECT_NEAR(doubles / static_cast<double>(kMeals), 0.25, 0.07);
}

// Puts records into the form of the farm file. To store several, pass them as one text joined by
// commas.
std::string FarmFile(const std::string& record) { return R"({"datas":[)" + record + "]}//"; }

TEST_F(MobObjTest, AShortRecordRestoresOnlyTheNames) {
  // This record has 9 numbers where a full one has 13. None of them is used, not even those that
  // are present: the grade stays 1 instead of 9, and the duck stands at the origin instead of
  // where the two 500s would put it.
  engine::files().writeText(
      "FarmData", FarmFile(R"({"i":[9,9,9,500,500,30,2,10,10],"f":[],"s":["Duck","Molly"]})"));
  Start();
  engine::GameObject* molly = world().find("FarmData/Field/Molly");
  ASSERT_NE(molly, nullptr);
  const MobObj& duck = *molly->getComponent<MobObj>();
  EXPECT_EQ(duck.configNow, 1);
  EXPECT_EQ(duck.maxLife, 5);
  EXPECT_EQ(duck.growthNow, 0);
  EXPECT_EQ(duck.configs, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(molly->transform().position().xy(), engine::Vec2(0, 0));
}

TEST_F(MobObjTest, ValuesOutOfRangeLoadWithinTheirRangesWithOneLogLine) {
  // Wild has a grade of 9, a growth of -50 and a love of 99, which load as 2, 0 and 5. Tame uses
  // values within the limits and must come through unchanged next to it.
  engine::files().writeText(
      "FarmData",
      FarmFile(R"({"i":[9,5,3,100,100,-50,99,10,0,7,-4,1,0],"f":[],"s":["Duck","Wild"]},)"
               R"({"i":[2,5,3,100,100,10,1,10,0,2,2,1,0],"f":[],"s":["Duck","Tame"]})"));
  Start();
  const MobObj& wild = *world().find("FarmData/Field/Wild")->getComponent<MobObj>();
  EXPECT_EQ(wild.configNow, 2) << "capped at maxConfig";
  EXPECT_EQ(wild.growthNow, 0);
  EXPECT_EQ(wild.lifeNow, 5);
  EXPECT_EQ(wild.configs, (std::vector<int>{2, 0, 0})) << "Duck_2_Head and Duck_1_Hat are missing";
  const auto lines = tw.log().lines();
  // Wild breaks several ranges but gives a single line, and Tame gives none.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const engine::LogLine& l) {
                            return l.text.find("saved values out of range") != std::string::npos;
                          }),
            1);
  const MobObj& tame = *world().find("FarmData/Field/Tame")->getComponent<MobObj>();
  EXPECT_EQ(tame.configNow, 2);
  EXPECT_EQ(tame.lifeNow, 1);
}

struct Grade {
  int configNow;
  std::vector<const char*> unlocked;
};

TEST_F(MobObjTest, AGradeUnlocksTheItemOfExactlyItsName) {
  // Grades 2 and 3 have no item of their own name in the list, so they unlock nothing rather than
  // falling back to a lower grade.
  const Grade grades[] = {{0, {"Duck_0"}}, {1, {"Duck_1"}}, {2, {}}, {3, {}}};
  Start();
  for (const Grade& g : grades) {
    SCOPED_TRACE(g.configNow);
    Spawn({}, [&](MobObj& d) {
      // Raised so that grade 3 is allowed and not capped at 2.
      d.maxConfig = 3;
      d.configNow = g.configNow;
    });
    std::vector<std::string> unlocked;
    for (const auto& entry : pondaro::UserManager::main->userData.itemsList) {
      if (entry->IsUnlock()) unlocked.push_back(entry->GetName());
    }
    EXPECT_EQ(unlocked, std::vector<std::string>(g.unlocked.begin(), g.unlocked.end()));
    // The user's data lives on between the rounds, so the unlocks are taken back before the next
    // grade is tried.
    for (const auto& entry : pondaro::UserManager::main->userData.itemsList) {
      entry->isUnlock = false;
    }
  }
}

struct Looks {
  int configNow;
  std::vector<int> before;
  std::vector<int> after;
  std::vector<std::string> ids;
  const char* breed;
};

TEST_F(MobObjTest, PartsAreLoadedByGradeAndVariantAndMissingLooksTurnToZero) {
  // The body takes the duck's grade: a 2 becomes 1 at grade 1, and a 1 becomes 0 at grade 0. A
  // part whose look does not exist gets 0 and shows nothing, so the hat in the second row becomes
  // 0 without loading Duck_0_Hat.
  const Looks looks[] = {
      {1, {2, 1, 0}, {1, 1, 0}, {"Duck_1_Body", "Duck_1_Head", "Duck_0_Hat"}, "Purebred"},
      {2, {2, 2, 1}, {2, 0, 0}, {"Duck_2_Body"}, "Hybrid"},
      {0, {1, 1, 1}, {0, 0, 0}, {"Duck_0_Body", "Duck_0_Head"}, "Purebred"},
  };
  Start();
  for (const Looks& l : looks) {
    SCOPED_TRACE(l.configNow);
    MobObj& duck = Spawn({}, [&](MobObj& d) {
      d.configNow = l.configNow;
      d.configs = l.before;
    });
    EXPECT_EQ(duck.configs, l.after);
    EXPECT_EQ(duck.visConfig->GetCurrentVisualIds(), l.ids);
    EXPECT_EQ(duck.TypeCheck(""), l.breed);
    const std::vector<int32_t> saved = duck.ReturnData().i;
    // The parts take up places 9 to 11 of the record, with one more number after them. The
    // corrected values are saved, not the ones the duck was given.
    EXPECT_EQ(std::vector<int>(saved.begin() + 9, saved.end() - 1), l.after);
  }
}

TEST_F(MobObjTest, ContactKindsSelectFeedOrDoNothing) {
  Start();
  engine::GameObject* farmer = world().createObject("Farmer");
  farmer->setTag("Farmer");
  engine::GameObject* other = world().createObject("Crow");
  struct Kind {
    const char* type;
    engine::GameObject* by;
    bool selected;
  };
  // "hand" selects only when it comes from the object tagged Farmer, while "ActionSelect" works
  // from any object, here the untagged Crow. The other kinds must leave the duck alone.
  const Kind kinds[] = {{"hand", farmer, true},        {"hand", other, false},
                        {"ActionSelect", other, true}, {"TrigExit", farmer, false},
                        {"CollEnter", farmer, false},  {"CollExit", farmer, false},
                        {"water", farmer, false}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.type);
    notes->selected.clear();
    MobObj& duck = Spawn();
    duck.CollisionCheck(k.by, k.type);
    EXPECT_EQ(duck.state == State::Non, k.selected);
    EXPECT_EQ(notes->selected.size(), k.selected ? 1u : 0u);
  }
  MobObj& duck = Spawn();
  duck_test::Food& carrot = FoodOf("Carrot");
  // Entering the trigger passes the food on to ItemGet, so the duck eats without being selected.
  duck.CollisionCheck(&carrot.gameObject(), "TrigEnter");
  EXPECT_EQ(carrot.eaten, 1);
}

TEST_F(MobObjTest, SelectingStopsItAndCancelsWhatWasPending) {
  Start();
  MobObj& duck = Spawn();
  // The meal starts the one-second wait for its drop, which gives Selected something to cancel.
  // The 6 s run further down is long enough for the drop, and for a new walk, to show up if either
  // were still pending.
  duck.ItemGet(&FoodOf("Carrot"));
  duck.Selected(nullptr);
  EXPECT_EQ(duck.state, State::Non);
  EXPECT_FALSE(duck.DisplayShown());
  EXPECT_EQ(Played("Quack"), 1);
  EXPECT_EQ(notes->selected, std::vector<std::string>{"Duck"});
  const engine::Vec3 at = duck.transform().position();
  tw.run(6);
  EXPECT_EQ(CountNamed("DropItem"), 0) << "the meal's drop was cancelled";
  EXPECT_EQ(duck.state, State::Non);
  EXPECT_EQ(duck.transform().position(), at);
}

TEST_F(MobObjTest, OffScreenItStopsAndBackOnScreenItCarriesOn) {
  Start();
  engine::Visibility& view = engine::Visibility::of(world());
  view.setViewRect({{0, 0}, {5, 5}});
  MobObj& duck = Spawn();
  // One frame in view comes first, so that moving the view away is a change from seen to unseen.
  tw.step();
  view.setViewRect({{50, 50}, {5, 5}});
  tw.step();
  EXPECT_EQ(duck.state, State::Non);
  EXPECT_FALSE(duck.DisplayShown());
  const engine::Vec3 at = duck.transform().position();
  tw.run(8);
  EXPECT_EQ(duck.transform().position(), at) << "pending checks do nothing while away";
  view.setViewRect({{0, 0}, {5, 5}});
  // A single frame back in view returns the duck to Idle, from where it can walk and eat again.
  tw.step();
  EXPECT_EQ(duck.state, State::Idle);
  EXPECT_TRUE(duck.DisplayShown());
}

TEST_F(MobObjTest, BirthLaysAnEggOfItsKindAndEmptiesItsLove) {
  Start();
  // Love starts full at 5, so the 0 afterwards shows that Birth uses up all of it and not just a
  // part.
  MobObj& duck = Spawn({}, [](MobObj& d) { d.lifeNow = 5; });
  duck.Birth();
  tw.step();
  EXPECT_EQ(duck.lifeNow, 0);
  EXPECT_EQ(CountNamed("SpawnEgg_Duck"), 1);
  EXPECT_EQ(Played("PetFlair"), 1);
  EXPECT_EQ(Played("Fart"), 1);
}

}  // namespace
