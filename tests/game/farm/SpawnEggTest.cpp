// Eggs: the countdown on the wall clock across restarts and clock jumps, exactly one animal
// per egg, the time label, the saved record and the selection.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/HintHandController.h"
#include "game/farm/MobObj.h"
#include "game/farm/SpawnEgg.h"
#include "game/support/PlaceablesWorld.h"

namespace placeables_test {
namespace {

using engine::GameObject;
using engine::TimeSpan;
using pondaro::SpawnEgg;

// Works on two small templates written by the constructor, an egg due in ten minutes and the duck
// it hatches. Tests call Start, place an egg, move the wall clock, then run a little over one
// second so that the egg's next tick sees the new time. HatchIt touches a ready egg and waits. A
// hatch or a Kill replaces objects, so TheEgg and TheDuck search the yard afresh instead of
// keeping pointers.
class SpawnEggTest : public PlaceablesTest {
 protected:
  SpawnEggTest() {
    // Templates are written before Start loads the farm, so a test can still overwrite one first.
    // The field "time" is in minutes: 10 gives the label "10:00".
    content.write("Prefabs/Egg.json", R"({"kind": "Template", "root": {"name": "Egg",
      "tag": "Egg", "components": [{"type": "SpawnEgg", "fields": {"spawnName": "Duck",
          "time": 10, "timeTxt": "Label"}}, {"type": "CircleShape", "fields": {"radius": 0.25}}],
      "children": [{"name": "Label", "components": [{"type": "Text"}]}]}})");
    // The animal is kept in the farm file under its template's name.
    content.write("Prefabs/Duck.json", R"({"kind": "Template", "root": {"name": "Duck",
      "tag": "Mob", "components": [{"type": "MobObj", "fields": {"prefabName": "Duck",
          "maxLife": 10, "maxGrowth": 10, "rndGrowth": 0.5, "maxConfig": 5,
          "parts": ["Body,*", "Head,*", "Hat,+"]}}]}})");
    // Looks are named by template, variant and part. The variants 2, 0, 4 of the bred duck need
    // Duck_2_Body, Duck_0_Head and Duck_4_Hat; a grade zero duck needs Duck_0_Body.
    for (const char* look : {"Duck_2_Body", "Duck_0_Head", "Duck_4_Hat", "Duck_0_Body"}) {
      content.write(
          std::string("VisualConfigs/Duck/") + look + ".json",
          std::string(R"({"kind": "VisualConfigList", "fields": {"id": ")") + look + R"("}})");
    }
  }
  SpawnEgg& Egg(float x = 3, float y = 3) { return Placed<SpawnEgg>("Egg", x, y); }
  // The first egg in yard order, or null when none is left, which is how the tests see that a
  // hatch used it up.
  SpawnEgg* TheEgg() {
    for (GameObject* go : Yard()) {
      if (auto* egg = go->getComponent<SpawnEgg>()) return egg;
    }
    return nullptr;
  }
  int Ducks() {
    int n = 0;
    for (GameObject* go : Yard()) n += go->getComponent<pondaro::MobObj>() ? 1 : 0;
    return n;
  }
  std::string Label(SpawnEgg& egg) { return egg.timeTxt->text(); }
  int Hatched() { return engine::prefs().getInt("HatchedEggCount", 0); }
  pondaro::MobObj* TheDuck() {
    for (GameObject* go : Yard()) {
      if (auto* duck = go->getComponent<pondaro::MobObj>()) return duck;
    }
    return nullptr;
  }
  // Lets a fresh egg ripen and hatch it; the animal that came out.
  pondaro::MobObj* HatchWith(const std::string& data) {
    SpawnEgg& egg = Egg();
    // The data must be set before the touch, since the hatch reads it. Eleven minutes then pass
    // the ten of the template.
    egg.spawnData = data;
    tw.advanceClock(TimeSpan::fromMinutes(11));
    tw.run(1.1f);
    HatchIt(egg);
    return TheDuck();
  }
  // Touches the ready egg, as the farmer walking into it, then waits the hatch out.
  void HatchIt(SpawnEgg& egg) {
    // The hatch removes the egg, so the reference must not be used after this call.
    egg.CollisionCheck(&Farmer(), "ActionSelect");
    tw.run(5);
  }
};

TEST_F(SpawnEggTest, ANewEggCountsDownItsMinutesAndIsReadyOnTime) {
  Start();
  SpawnEgg& egg = Egg();
  EXPECT_EQ(Label(egg), "10:00");
  tw.advanceClock(TimeSpan::fromMinutes(4));
  // Running frames does not move the wall clock; 1.1 seconds only lets a tick happen. That keeps
  // the label exact: 10 - 4 = 6 minutes, with no odd seconds.
  tw.run(1.1f);
  EXPECT_EQ(Label(egg), "06:00") << "a clock jump counts at the next tick";
  EXPECT_EQ(egg.time, 6);
  tw.advanceClock(TimeSpan::fromMinutes(6));
  tw.run(1.1f);
  EXPECT_EQ(Label(egg), "Ready!");
  // A ready egg holds -1, not 0, so readiness is tested as time < 0.
  EXPECT_EQ(egg.time, -1);
}

TEST_F(SpawnEggTest, AnEggWithNoTimeIsReadyAtOnce) {
  content.write("Prefabs/Egg.json", R"({"kind": "Template", "root": {"name": "Egg", "tag": "Egg",
    "components": [{"type": "SpawnEgg", "fields": {"spawnName": "Duck", "time": 0,
        "timeTxt": "Label"}}], "children": [{"name": "Label", "components": [{"type": "Text"}]}]}})");
  Start();
  SpawnEgg& egg = Egg();
  EXPECT_EQ(Label(egg), "Ready!");
  EXPECT_EQ(egg.time, -1);
}

TEST(SpawnEggLabelTest, TheLabelShowsTotalMinutes) {
  // Minutes are not carried into hours, so 26 hours give 26 * 60 = 1560. Minutes and seconds are
  // padded to two digits.
  EXPECT_EQ(SpawnEgg::TimeLabel(TimeSpan::fromMinutes(65)), "65:00");
  EXPECT_EQ(SpawnEgg::TimeLabel(TimeSpan::fromSeconds(9 * 60 + 7)), "09:07");
  EXPECT_EQ(SpawnEgg::TimeLabel(TimeSpan::fromHours(26)), "1560:00");
}

struct AwayCase {
  std::string what;
  int awayMinutes;
  bool readySoon;     // ready one second after the farm loads
  std::string label;  // after that second
};

TEST_F(SpawnEggTest, TheCountdownGoesOnWhileTheGameIsClosed) {
  const AwayCase cases[] = {{"4 of 10 minutes away", 4, false, "06:00"},
                            {"12 of 10 minutes away", 12, true, "Ready!"},
                            {"exactly due", 10, true, "Ready!"}};
  for (const AwayCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    // The cases share one world and its files, so an egg of the previous case may be here. TheEgg
    // would find that one first; the step lets its removal finish.
    for (GameObject* go : Yard()) world().destroy(go);
    tw.step();
    Egg();
    // Save has to come before Kill, which writes nothing more. The clock moves between them, so
    // the time away counts against the saved due moment.
    Save();
    tw.advanceClock(TimeSpan::fromMinutes(c.awayMinutes));
    Kill();
    SpawnEgg* egg = TheEgg();
    ASSERT_NE(egg, nullptr);
    tw.run(1.1f);
    EXPECT_EQ(Label(*egg), c.label);
    EXPECT_EQ(egg->time < 0, c.readySoon);
  }
}

TEST_F(SpawnEggTest, AFarmUpdateOfARunningEggKeepsItsDueTime) {
  Start();
  SpawnEgg& egg = Egg();
  // Ticks pass both before and after the update. A countdown driven by frames would have dropped
  // below 10:00 by the end.
  tw.run(2.1f);
  egg.callUpdate();  // the farm update after the reload period, without a reload
  tw.run(2.1f);
  EXPECT_GT(egg.time, 0) << "not ripened early";
  EXPECT_EQ(Label(egg), "10:00") << "the wall clock stood still";
}

TEST_F(SpawnEggTest, OneEggHatchesOneAnimalWhateverTouchesItDuringTheHatch) {
  Start();
  SpawnEgg& egg = Egg();
  int hatchEvents = 0;
  egg.OnHatchEgg.add(nullptr, &hatchEvents, [&] { ++hatchEvents; });
  tw.advanceClock(TimeSpan::fromMinutes(11));
  tw.run(1.1f);
  ASSERT_EQ(Label(egg), "Ready!");
  // Touch and direct call are repeated one second apart while the first hatch is still running.
  // The egg must outlive this loop, as each round uses its reference.
  for (int i = 0; i < 5; ++i) {
    egg.CollisionCheck(&Farmer(), "ActionSelect");
    egg.HatchBFD();
    tw.run(1);
  }
  tw.run(1);
  EXPECT_EQ(Ducks(), 1);
  EXPECT_EQ(hatchEvents, 1);
  EXPECT_EQ(Hatched(), 1);
  EXPECT_EQ(TheEgg(), nullptr) << "the egg is gone";
  const std::string saved = File("FarmData");
  // No Save is called here: the hatch itself must have written the farm, or the egg would return
  // after the restart.
  Kill();
  EXPECT_EQ(Ducks(), 1) << "saved with the hatch: no egg comes back " << saved;
  EXPECT_EQ(TheEgg(), nullptr);
}

TEST_F(SpawnEggTest, ABredEggHatchesTheChildItsParentsChose) {
  Start();
  // The pieces are the name, the grade 2, then one variant for each part in template order: Body
  // 2, Head 0, Hat 4.
  pondaro::MobObj* duck = HatchWith("Dot jr/2/2/0/4");
  ASSERT_NE(duck, nullptr);
  EXPECT_EQ(Ducks(), 1);
  EXPECT_EQ(duck->gameObject().name(), "Dot jr");
  EXPECT_EQ(duck->configNow, 2);
  EXPECT_EQ(duck->configs, (std::vector<int>{2, 0, 4}));
  EXPECT_GE(duck->rndGrowth, 0.5f);
  EXPECT_LE(duck->rndGrowth, 1.0f);
  // Each grows by 1 up to grade + whole part of rndGrowth.
  EXPECT_GE(duck->maxLife, 11);
  // The template starts at 10. With grade 2 and rndGrowth at most 1.0 the gain is 1 to 2 + 1,
  // hence 11 to 13.
  EXPECT_LE(duck->maxLife, 13);
  EXPECT_GE(duck->maxGrowth, 11);
  EXPECT_LE(duck->maxGrowth, 13);
}

TEST_F(SpawnEggTest, ABoughtEggHatchesAGradeZeroAnimalAtLevelZero) {
  Start();
  engine::prefs().setInt("Level", 0);
  pondaro::MobObj* duck = HatchWith("");
  ASSERT_NE(duck, nullptr);
  EXPECT_EQ(duck->configNow, 0);
  // At grade 0 the gain cannot exceed 0 + 1, so the result is exactly 10 + 1.
  EXPECT_EQ(duck->maxLife, 11);
  EXPECT_EQ(duck->maxGrowth, 11);
  ASSERT_EQ(duck->configs.size(), 3u);
  EXPECT_EQ(duck->configs[0], 0) << "main parts are capped by the grade";
  EXPECT_EQ(duck->configs[1], 0);
}

TEST(SpawnEggDataTest, SpawnDataIsReadPieceByPiece) {
  struct Case {
    const char* data;
    size_t parts;
    bool usable;
    const char* name;
    int grade;
    std::vector<int> variants;
  };
  // Pieces are counted from the end: the variants, before them the grade, and all that is left is
  // the name. Three parts need at least five pieces, so the second row is one short; in the third
  // the grade "x" is no number.
  const Case cases[] = {
      {"Dot jr/2/2/0/4", 3, true, "Dot jr", 2, {2, 0, 4}},
      {"Dot jr/2/2/0", 3, false, "", 0, {}},
      {"Dot/x/1", 1, false, "", 0, {}},
      // A name that held "/" before names were cleaned keeps its grade and variants.
      {"Dot/Dash jr/2/2/0/4", 3, true, "DotDash jr", 2, {2, 0, 4}},
  };
  for (const Case& c : cases) {
    const auto child = SpawnEgg::ParseSpawnData(c.data, c.parts);
    ASSERT_EQ(child.has_value(), c.usable) << c.data;
    if (!child) continue;
    EXPECT_EQ(child->name, c.name) << c.data;
    EXPECT_EQ(child->grade, c.grade) << c.data;
    EXPECT_EQ(child->variants, c.variants) << c.data;
  }
}

TEST(MobNameTest, NamesForTheSpawnDataHoldNoSlash) {
  EXPECT_EQ(pondaro::MobObj::CleanName("Dot/Dash"), "DotDash");
  EXPECT_EQ(pondaro::MobObj::CleanName("//"), "");
  EXPECT_EQ(pondaro::MobObj::CleanName("Daisy jr"), "Daisy jr");
}

TEST_F(SpawnEggTest, TheRecordKeepsTheDueTimeInTicksAndThePlaceInTenths) {
  Start();
  // Tenths are cut toward zero, not rounded: 1.25 is kept as 12, and -2.37 as -23 rather than -24.
  SpawnEgg& egg = Egg(1.25f, -2.37f);
  const pondaro::StoreDataClass data = egg.ReturnData();
  ASSERT_EQ(data.s.size(), 3u);
  EXPECT_EQ(data.s[0], "Egg");
  EXPECT_EQ(data.s[2], std::to_string(egg.DueTicks()));
  ASSERT_EQ(data.i.size(), 4u);
  EXPECT_EQ(data.i[2], 12);
  EXPECT_EQ(data.i[3], -23);
  tw.advanceClock(TimeSpan::fromMinutes(11));
  tw.run(1.1f);
  // Once ready, the record holds "1" in place of the due moment.
  EXPECT_EQ(egg.ReturnData().s[2], "1") << "nothing left";
}

TEST_F(SpawnEggTest, SelectingTheEggRaisesItsSelectedEventAndHidesTheHintHand) {
  Start();
  SpawnEgg& egg = Egg();
  GameObject* hand = Farmer().getComponent<pondaro::PlayerControl>()->HintHand();
  hand->getComponent<pondaro::HintHandController>()->SetTarget(&egg.gameObject(), 20);
  // Checked first, so that the hidden hand below is known to be the work of Selected.
  ASSERT_TRUE(hand->activeSelf());
  egg.Selected(&Farmer());
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(pondaro::GameManager::selected.get(), &egg.gameObject());
  EXPECT_EQ(egg.time, 10) << "not ready: no hatch";
}

}  // namespace
}  // namespace placeables_test
