/*
 * Plays the watering lesson: take the can, water the plots, take the basket, collect the carrots
 * and sell them, after which a probe lesson must start. Start writes the tools and the scene; Take
 * and Water act for the player, while CompassTarget, BinsOn and Frozen turn the state of the farm
 * into short strings to compare. The lesson shuts bins and other drops on its way, and ExpectEnded
 * checks that they are open again. The tests cover the full path, a farm with nothing left to
 * water, and a pile that fills up early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeBlock.h"
#include "TutorialScene.h"
#include "engine/physics/Shape.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/core/ToolClass.h"
#include "game/farm/CropControl.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/ExchangeObj.h"
#include "game/farm/ObjectPileUp.h"
#include "game/farm/UpgradableControl.h"
#include "game/screens/ToolSelector.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using tutorial_test::ManagersJson;
using tutorial_test::OverlayJson;
using tutorial_test::ProbeBlock;
using Drop = pondaro::DropItemControl;
using Type = pondaro::DropItemControl::types;
using Plot = pondaro::CropControl;
using State = pondaro::GameManager::gamestate;

// The paths are built from the name: Bin("Bin") ties its exchange to "Bin/Pile" and that pile to
// its own circle. The path starts at the bin, so the bin has to be a top-level object of the
// scene.
std::string Bin(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "ExchangeObj", "fields": {"pile": ")" +
         name + R"(/Pile"}},
      {"type": "CircleShape", "fields": {"radius": 1, "trigger": true}}],
   "children": [{"name": "Pile", "components": [
      {"type": "ObjectPileUp", "fields": {"coll": ")" +
         name + R"(/Pile"}},
      {"type": "CircleShape", "fields": {"radius": 0.5, "trigger": true}}]}]})";
}

// The watering lesson before a probe; `plots` growing plots; drops "Grass" (1), "Pebble" (18),
// "Carrot0" and "Carrot1" (2); the bins "Bin" and "Other", a house, and the farmer with a pile
// that takes drops while it has at most `pileLimit` (0: the default).
std::string Scene(int plots, int pileLimit) {
  std::string field;
  for (int i = 0; i < plots; ++i) {
    // Each plot ends in a comma because the four drops follow it; only Carrot1, the last of them,
    // has none. The list is therefore valid JSON with no plots too.
    field += R"({"name": "Plot)" + std::to_string(i) +
             R"(", "components": [{"type": "CropControl", "fields": {"state": "crop",
                 "cropId": 1}}]},)";
  }
  for (const auto& [name, id] : std::vector<std::pair<std::string, int>>{
           {"Grass", 1}, {"Pebble", 18}, {"Carrot0", 2}, {"Carrot1", 2}}) {
    field += R"({"name": ")" + name + R"(", "components": [{"type": "DropItemControl",
                 "fields": {"id": )" +
             std::to_string(id) + "}}]}" + (name == "Carrot1" ? "" : ",");
  }
  return R"({"kind": "Scene", "objects": [
  )" + ManagersJson() +
         R"(,
  {"name": "Farmer", "components": [{"type": "PlayerControl", "fields": {"pile": "Farmer/Pile"}},
      {"type": "CompassController"}],
   "children": [{"name": "Pile", "components": [
      {"type": "ObjectPileUp", "fields": {"coll": "Farmer/Pile", "itemLimit": )" +
         std::to_string(pileLimit) + R"(}},
      {"type": "CircleShape", "fields": {"radius": 0.5, "trigger": true}}]}]},
  {"name": "Field", "children": [)" +
         field + R"(]},
  )" + Bin("Bin") +
         "," + Bin("Other") + R"(,
  {"name": "House", "components": [{"type": "UpgradableControl"}]},
  )" + tutorial_test::TutorialJson(R"(
     {"name": "Water", "components": [{"type": "TutorialWateringBlock2", "fields": {
         "nextBlock": "Tutorial/Repair", "tool": "Tools/WateringCan",
         "toolBasket": "Tools/Basket"}}]},
     {"name": "Repair", "components": [{"type": "ProbeBlock"}]})") +
         "," + OverlayJson() + "," +
         tutorial_test::ToolSelectorJson(R"("Tools/Hand", "Tools/WateringCan", "Tools/Basket")") +
         "]}";
}

class TutorialWateringBlock2Test : public game_test::GameTest {
 protected:
  // The tool files come before the scene, whose fields name them. The probe record is static and
  // is emptied before the load, so that it holds only the lessons started by this scene.
  void Start(int plots, int pileLimit = 0) {
    for (const auto& [tool, type] : std::vector<std::pair<std::string, std::string>>{
             {"Hand", "hand"}, {"WateringCan", "water"}, {"Basket", "pickup"}}) {
      content.write("Tools/" + tool + ".json", R"({"kind": "ToolClass", "fields": {"toolType": ")" +
                                                   type +
                                                   R"(", "strength": 5, "topStrength": 5}})");
    }
    content.write("Scenes/Water.json", Scene(plots, pileLimit));
    ProbeBlock::Triggered().clear();
    LoadScene("Water");
    tw.step();
  }
  // Null when no object has this path. The callers here use the result unchecked, so their paths
  // have to match the names in Scene.
  template <class T>
  T* At(const std::string& path) {
    engine::GameObject* object = world().find(path);
    return object != nullptr ? object->getComponent<T>() : nullptr;
  }
  void Take(const char* tool) {
    pondaro::ToolSelector::main->SetTool(
        pondaro::ToolClass::loadAsset(std::string("Tools/") + tool).get());
    tw.run(0.1f);
  }
  // Sets the plot to damp directly, whatever tool is in hand, which lets a test water a plot
  // before the can is taken.
  void Water(int plot) {
    At<Plot>("Field/Plot" + std::to_string(plot))->state = Plot::states::damp;
    tw.step(2);
  }
  // Empty both when the compass is off and when it has no target, so "" means that the player is
  // being led nowhere.
  std::string CompassTarget() {
    pondaro::CompassController* compass = pondaro::GameManager::farmer->Compass();
    engine::GameObject* target = compass->isEnabled ? compass->target.get() : nullptr;
    return target != nullptr ? target->name() : "";
  }
  // Whether each named bin, its pile and the pile's collider are on.
  std::string BinsOn() {
    // Gives one digit each for the exchange, the pile and the collider, and a space after each
    // bin: "Bin:111 Other:000 " means that Bin is fully on and Other fully off.
    std::string on;
    for (const char* bin : {"Bin", "Other"}) {
      const auto* exchange = At<pondaro::ExchangeObj>(bin);
      const auto* pile = exchange->pile.get();
      on += std::string(bin) + ":" + (exchange->enabled() ? "1" : "0") +
            (pile->enabled() ? "1" : "0") + (pile->coll->enabled() ? "1" : "0") + " ";
    }
    return on;
  }
  // One digit for Grass, then one for Pebble, 1 while the drop's type is non. The carrots are left
  // out, since the lesson needs them to be picked up.
  std::string Frozen() {
    std::string frozen;
    for (const char* name : {"Grass", "Pebble"})
      frozen += At<Drop>(name)->type == Type::non ? "1" : "0";
    return frozen;
  }
  // Every block ending leaves the world as the lesson found it, and the next lesson started.
  void ExpectEnded(const std::vector<std::string>& events) {
    // Comparing the whole list also catches events that are doubled, missing or out of order. The
    // saved step below is keyed by the name of the lesson's object, Water.
    EXPECT_EQ(game_test::AnalyticsEvents(), events);
    EXPECT_EQ(ProbeBlock::Triggered(), std::vector<std::string>{"Repair"});
    EXPECT_EQ(engine::prefs().getInt("TutorialStep_Water", 0), 1);
    EXPECT_EQ(BinsOn(), "Bin:111 Other:111 ");
    EXPECT_EQ(Frozen(), "00");
    EXPECT_TRUE(At<pondaro::UpgradableControl>("House")->enabled());
    EXPECT_EQ(CompassTarget(), "");
  }
};

struct NoPlotCase {
  std::string name;
  int plots;
  bool wateredBeforeTheCan;
  std::vector<std::string> events;
};

class WateringWithoutPlotsTest : public TutorialWateringBlock2Test,
                                 public ::testing::WithParamInterface<NoPlotCase> {};

// The drops are shut after 0.1 seconds even with no plots, and ExpectEnded finds them open again.
// The three carrot events are sent although nothing was picked up or sold, so the event sequence
// still reaches its end.
TEST_P(WateringWithoutPlotsTest, EndsAtOnceWithTheCarrotEvents) {
  const NoPlotCase& c = GetParam();
  Start(c.plots);
  tw.run(0.1f);
  EXPECT_EQ(Frozen(), "11") << "grass and wild drops cannot be picked up";
  tw.run(0.7f);
  if (c.wateredBeforeTheCan) {
    EXPECT_TRUE(ProbeBlock::Triggered().empty()) << "a plot is growing";
    Water(0);
    Take("WateringCan");
  }
  ExpectEnded(c.events);
  EXPECT_FALSE(pondaro::TutorialManager::main->GetTutorialCanvas()->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WateringWithoutPlotsTest,
    ::testing::Values(
        NoPlotCase{
            "NothingPlanted", 0, false, {"FirstPickUpCarrot", "LastPickUpCarrot", "CarrotsSold"}},
        // The last plot dried up before the can came: bins and drops must not stay shut.
        NoPlotCase{"WateredBeforeTheCan",
                   1,
                   true,
                   {"SelectedCan", "FirstPickUpCarrot", "LastPickUpCarrot", "CarrotsSold"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TutorialWateringBlock2Test, WatersPicksUpAndSellsWithTheRestOfTheFarmShut) {
  Start(2);
  tw.run(0.8f);
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial) << "the bare hand is in hand";
  EXPECT_TRUE(game_test::AnalyticsEvents().empty());
  Take("WateringCan");
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  EXPECT_EQ(BinsOn(), "Bin:000 Other:000 ");
  EXPECT_EQ(CompassTarget(), "Plot0");
  // Plot1 is watered first, so a compass that stays on Plot0 shows that it follows the plot still
  // growing. The first and the last watering each send their own event, hence the two plots.
  Water(1);
  EXPECT_EQ(CompassTarget(), "Plot0");
  Water(0);
  EXPECT_EQ(CompassTarget(), "");
  EXPECT_EQ(game_test::AnalyticsEvents(),
            (std::vector<std::string>{"SelectedCan", "FirstWateredSeed", "LastWateredSeed"}));

  tw.run(0.3f);
  Take("Basket");
  tw.run(0.6f);
  EXPECT_EQ(CompassTarget(), "Carrot0");
  pondaro::ObjectPileUp* pile = pondaro::GameManager::farmer->pile.get();
  ASSERT_TRUE(pile->gameObject().activeInHierarchy()) << "the basket carries a pile";
  At<Drop>("Carrot1")->PileUp(&pile->transform());
  tw.step(2);
  EXPECT_EQ(CompassTarget(), "Carrot0");
  // A carrot that is gone from the field (eaten, sold) is no longer looked for.
  world().find("Carrot0")->setActive(false);
  // Carrot1 is carried and Carrot0 is inactive, so no carrot is left to collect and the compass
  // turns to the bin.
  tw.step(2);
  EXPECT_EQ(CompassTarget(), "Bin");
  EXPECT_EQ(BinsOn(), "Bin:111 Other:000 ") << "only the lesson's bin buys";
  EXPECT_EQ(Frozen(), "11");
  tw.run(0.5f);
  EXPECT_TRUE(ProbeBlock::Triggered().empty()) << "the carrot is still carried";

  // Taking the carrot off the pile by hand plays the part of the sale; the lesson moves on without
  // a bin having bought it.
  pile->transform().children().front()->setParent(nullptr);
  tw.run(0.2f);
  ExpectEnded({"SelectedCan", "FirstWateredSeed", "LastWateredSeed", "SelectedBasket",
               "FirstPickUpCarrot", "LastPickUpCarrot", "CarrotsSold"});
}

// A pile that is full before every carrot is on it goes to the bin; the carrots it had no room
// for stay on the field.
TEST_F(TutorialWateringBlock2Test, AFullPileIsSoldAndTheCarrotsItHadNoRoomForStayBehind) {
  // With a limit of 1 the pile takes drops while it holds at most one: the pebble alone leaves
  // room, then Carrot1 makes two and fills it.
  Start(1, 1);
  tw.run(0.8f);
  Take("WateringCan");
  Water(0);
  tw.run(0.3f);
  Take("Basket");
  tw.run(0.6f);
  pondaro::ObjectPileUp* pile = pondaro::GameManager::farmer->pile.get();
  // A drop that was on the pile before the lesson froze the others.
  world().find("Pebble")->transform().setParent(&pile->transform());
  At<Drop>("Carrot1")->PileUp(&pile->transform());
  tw.step(2);
  ASSERT_FALSE(pile->HasRoom());
  EXPECT_EQ(CompassTarget(), "Bin");
  EXPECT_EQ(BinsOn(), "Bin:111 Other:000 ");

  // Only Carrot1 leaves the pile and the pebble stays, so the lesson has to end once no carrot is
  // carried, not once the pile is empty.
  world().find("Carrot1")->transform().setParent(nullptr);
  tw.run(0.2f);
  ExpectEnded({"SelectedCan", "FirstWateredSeed", "LastWateredSeed", "SelectedBasket",
               "FirstPickUpCarrot", "LastPickUpCarrot", "CarrotsSold"});
  EXPECT_TRUE(world().find("Carrot0")->activeInHierarchy());
}

}  // namespace
