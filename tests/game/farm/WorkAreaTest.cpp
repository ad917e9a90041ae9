// Placeables that work the plots beside them: seed bags plant, sprinklers water, poop boxes
// fertilise; filling, turning, records and sales.
#include <gtest/gtest.h>

#include "engine/content/AssetLibrary.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ToolClass.h"
#include "game/farm/CropControl.h"
#include "game/farm/PoopBoxControl.h"
#include "game/farm/SeedBagControl.h"
#include "game/farm/SprinklerControl.h"
#include "game/persistence/InventoryManager.h"
#include "game/screens/DecorationCanvas.h"
#include "game/screens/GenericUIDisplay.h"
#include "game/screens/SeedSelector.h"
#include "game/screens/ToolSelector.h"
#include "game/support/PlaceablesWorld.h"

namespace placeables_test {
namespace {

using engine::GameObject;
using engine::Vec3;
using pondaro::CropControl;
using pondaro::DecoClass;
using pondaro::PoopBoxControl;
using pondaro::SeedBagControl;
using pondaro::SprinklerControl;
using pondaro::StoreDataClass;

// The worker templates mirror their first child ("Body") and show their area with "Area".
std::string Worker(const std::string& name, const std::string& type, int value) {
  // The value becomes the price, which the saved records carry as their first number. All three
  // workers share a maxAmount of 10, and the fill cases below depend on it: a bag that holds 7 has
  // room for only 3 more.
  return R"({"kind": "Template", "root": {"name": ")" + name + R"(", "tag": "Deco",
    "components": [{"type": ")" +
         type + R"(", "fields": {"value": )" + std::to_string(value) +
         R"(, "area": "Area", "range": 1, "maxAmount": 10}},
      {"type": "BoxShape", "fields": {"size": [0.6, 0.4], "offset": [0.5, 0.3]}}],
    "children": [{"name": "Body", "components": [{"type": "SpriteRenderer"}]},
                 {"name": "Area", "components": [{"type": "SpriteRenderer"}]}]}})";
}

class WorkAreaTest : public PlaceablesTest {
 protected:
  // The templates and assets are written in the constructor, so they exist before a test calls
  // Start or places anything.
  WorkAreaTest() {
    content.write("Prefabs/SeedBag.json", Worker("SeedBag", "SeedBagControl", 50));
    content.write("Prefabs/Sprinkler.json", Worker("Sprinkler", "SprinklerControl", 80));
    content.write("Prefabs/PoopBox.json", Worker("PoopBox", "PoopBoxControl", 60));
    content.write("Prefabs/Crop.json", R"({"kind": "Template", "root": {"name": "Crop",
      "tag": "Crop", "components": [{"type": "CropControl"},
        {"type": "BoxShape", "fields": {"offset": [0.37, 0.37], "size": [0.7, 0.7],
                                        "trigger": true}}]}})");
    content.write("Crops/Crop0_None.json", R"({"kind": "CropClass", "fields": {"id": 0}})");
    // The seedItem links a seed to its crop: a bag filled with Items/Carrot leaves a plot with
    // cropId 1.
    content.write("Crops/Crop1_Carrot.json", R"({"kind": "CropClass", "fields": {"id": 1,
        "seedItem": "Items/Carrot"}})");
    content.write("Crops/Crop2_Tomato.json", R"({"kind": "CropClass", "fields": {"id": 2,
        "seedItem": "Items/Tomato"}})");
    content.write("Tools/Can.json", R"({"kind": "ToolClass", "fields": {"toolType": "water",
        "decay": true, "strength": 12.5, "topStrength": 100}})");
  }
  // The selector hangs under the HUD, which is looked up only after Start. The step afterwards
  // lets the new component come up before a test sets its currentSeed.
  void StartWithSelector() {
    Start();
    GameObject* hud = world().find("HUD");
    seeds_ =
        world().createObject("Seeds", &hud->transform())->addComponent<pondaro::SeedSelector>();
    tw.step();
  }
  pondaro::ItemObj* Item(const std::string& name) {
    return pondaro::InventoryManager::ReturnItem(name, false);
  }
  int Owned(const std::string& name) {
    return pondaro::UserManager::main->GetItem(Item(name))->amount;
  }
  // UpdateItem takes a change, not a total, so the current amount is subtracted: asking for 3
  // while 5 are owned passes -2.
  void Own(const std::string& name, int n) {
    pondaro::UserManager::main->UpdateItem(Item(name), n - Owned(name));
  }
  // State and crop are set directly, without plowing or planting, so a test can begin from
  // whichever state it needs.
  CropControl& Plot(float x, float y, CropControl::states state, int cropId = 0) {
    auto& plot = Placed<CropControl>("Crop", x, y);
    plot.state = state;
    plot.cropId = cropId;
    return plot;
  }
  // A sign with the "Icon" image and the "AmountTxt" label, given to a worker.
  void Sign(pondaro::AreaDeco& worker) {
    // The label is the first text and the icon the first image of the display. The label is also
    // kept in amountTxt_, so that AmountText can read what the worker writes there.
    GameObject* sign = world().createObject("Sign", &world().find("HUD")->transform());
    auto* display = sign->addComponent<pondaro::GenericUIDisplay>();
    sign->addComponent<engine::CanvasGroup>();
    auto* label =
        world().createObject("AmountTxt", &sign->transform())->addComponent<engine::Text>();
    auto* icon = world().createObject("Icon", &sign->transform())->addComponent<engine::Image>();
    display->text = {label};
    display->images = {icon};
    worker.display = display;
    worker.displayGroup = sign->getComponent<engine::CanvasGroup>();
    amountTxt_ = label;
  }
  // The marker tells a test without a sign apart from a sign whose label is blank.
  std::string AmountText() const { return amountTxt_ ? amountTxt_->text() : "<none>"; }

  // Set by StartWithSelector only; it stays null in tests that call Start directly.
  pondaro::SeedSelector* seeds_ = nullptr;
  engine::Text* amountTxt_ = nullptr;
};

// One filling of a seed bag. No seed is lost or made in it: inBag plus owned equals bagAfter plus
// ownedAfter, as in 7 + 5 = 10 + 2.
struct FillCase {
  std::string what;
  int inBag;
  std::string held;
  int owned;
  int bagAfter;
  int ownedAfter;
};

TEST_F(WorkAreaTest, ASeedBagTakesTheSelectedSeedUpToItsCapacity) {
  const FillCase cases[] = {
      {"tops up", 7, "Carrot", 5, 10, 2},
      {"takes all", 0, "Carrot", 3, 3, 0},
      {"another seed is ignored", 4, "Tomato", 5, 4, 5},
      {"the grass is refused", 0, "Grass", 5, 0, 5},
  };
  StartWithSelector();
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto& bag = Placed<SeedBagControl>("SeedBag", 10, 10);
    bag.amount = c.inBag;
    // A bag that already holds something holds Carrot, which is why Tomato is ignored in the third
    // row. An empty bag has no seed yet and takes its kind from the selection.
    bag.seeds = c.inBag > 0 ? Item("Carrot") : nullptr;
    Own(c.held, c.owned);
    seeds_->currentSeed = Item(c.held);
    bag.Interaction(&Farmer());
    EXPECT_EQ(bag.amount, c.bagAfter);
    EXPECT_EQ(Owned(c.held), c.ownedAfter);
    // The bag is removed and a frame is run, so the next row's bag stands alone at the same place.
    world().destroy(&bag.gameObject());
    tw.step();
  }
}

TEST_F(WorkAreaTest, ASeedBagPlantsOnePlowedPlotPerStepAndForgetsItsSeedWhenEmpty) {
  StartWithSelector();
  auto& bag = Placed<SeedBagControl>("SeedBag", 2, 3);  // the area lies below: cell (2, 2)
  Sign(bag);
  CropControl& grass = Plot(2, 2, CropControl::states::grass);
  CropControl& plowed = Plot(2.2f, 2.1f, CropControl::states::plow);
  // A single seed means that one planting empties the bag, which brings out both the forgotten
  // seed and the changed label.
  Own("Carrot", 1);
  seeds_->currentSeed = Item("Carrot");
  bag.Interaction(&Farmer());
  EXPECT_EQ(AmountText(), "1/10");
  // Just over a second leaves time for one planting step.
  tw.run(1.1f);
  EXPECT_EQ(plowed.state, CropControl::states::crop);
  EXPECT_EQ(plowed.cropId, 1);
  EXPECT_EQ(grass.state, CropControl::states::grass) << "only plowed soil";
  EXPECT_EQ(bag.amount, 0);
  EXPECT_EQ(bag.seeds, nullptr);
  EXPECT_EQ(AmountText(), "Get Seeds");
  Own("Tomato", 2);
  seeds_->currentSeed = Item("Tomato");
  // This works only because the bag has dropped Carrot; with Carrot still inside, Tomato would be
  // ignored as in the fill cases.
  bag.Interaction(&Farmer());
  EXPECT_EQ(bag.seeds, Item("Tomato")) << "another seed next time";
}

// One refill from the can: its strength, the sprinkler's amount before and after, and what is left
// in the can.
struct CanCase {
  float strength;
  int before;
  int after;
  float canAfter;
};

TEST_F(WorkAreaTest, ASprinklerTakesTheCansWaterRoundedAndWatersOnlyDryPlantedPlots) {
  // The sprinkler takes whole units up to its capacity of 10. From 12.5 it has room for 7 and
  // leaves 5.5; from 2.5 it takes 2 and leaves 0.5; at 9 it takes 1 of 3.5 and leaves 2.5.
  const CanCase cases[] = {{12.5f, 3, 10, 5.5f}, {2.5f, 3, 5, 0.5f}, {3.5f, 9, 10, 2.5f}};
  Start();
  auto can = engine::AssetLibrary::current().load<pondaro::ToolClass>("Tools/Can");
  pondaro::ToolSelector::currentTool = can.get();
  for (const CanCase& c : cases) {
    auto& sprinkler = Placed<SprinklerControl>("Sprinkler", 20, 20);
    sprinkler.amount = c.before;
    // The can is one loaded asset used by every row, so its strength is set anew each time.
    can->strength = c.strength;
    sprinkler.Interaction(&Farmer());
    EXPECT_EQ(sprinkler.amount, c.after) << c.strength;
    EXPECT_FLOAT_EQ(can->strength, c.canAfter) << c.strength;
    world().destroy(&sprinkler.gameObject());
    tw.step();
  }
  auto& sprinkler = Placed<SprinklerControl>("Sprinkler", 2, 3);
  CropControl& plowed = Plot(2, 2, CropControl::states::plow);
  CropControl& damp = Plot(2.1f, 2, CropControl::states::damp, 1);
  CropControl& dry = Plot(2.2f, 2.2f, CropControl::states::crop, 1);
  // One charge is enough for the dry plot and leaves nothing, so the label must change to its
  // prompt. Had a charge gone to the plowed or the damp plot, the dry one would have stayed as it
  // was.
  sprinkler.amount = 1;
  Sign(sprinkler);
  tw.run(1.1f);
  EXPECT_NE(dry.state, CropControl::states::crop) << "watered";
  EXPECT_EQ(plowed.state, CropControl::states::plow);
  EXPECT_EQ(damp.state, CropControl::states::damp);
  EXPECT_EQ(sprinkler.amount, 0);
  EXPECT_EQ(AmountText(), "Get Water");
  // The current tool is static and would otherwise carry this can into later tests.
  pondaro::ToolSelector::currentTool = nullptr;
}

TEST_F(WorkAreaTest, APoopBoxTurnsThreeDroppingsIntoFifteenChargesAndSpendsOnePerSecond) {
  Start();
  auto& box = Placed<PoopBoxControl>("PoopBox", 2, 3);
  box.AddPoop();
  box.AddPoop();
  EXPECT_EQ(box.amount, 0);
  // The third dropping completes a set: count goes back to 0 and 15 charges appear, which the
  // template's maxAmount of 10 does not cap.
  box.AddPoop();
  EXPECT_EQ(box.amount, 15);
  EXPECT_EQ(box.count, 0);
  // Two plots are within reach, so 14 rather than 13 charges shows that an attempt serves a single
  // plot.
  Plot(2, 2, CropControl::states::damp, 1);
  Plot(2.2f, 2.2f, CropControl::states::damp, 1);
  tw.run(1.05f);
  EXPECT_EQ(box.amount, 14) << "one plot per attempt";
}

TEST_F(WorkAreaTest, TurningMirrorsTheBodyAndWalksTheAreaRoundInFiveSteps) {
  Start();
  auto& box = Placed<PoopBoxControl>("PoopBox", 4, 4);
  GameObject* area = world().find("FarmData/Yard/PoopBox/Area");
  ASSERT_NE(area, nullptr);
  // The first turn moves the area from below the box to its left. Only the body child is mirrored,
  // since a negative scale on the box itself would mirror the area along with it.
  box.Flip();
  EXPECT_EQ(box.areaDir, DecoClass::dir::left);
  EXPECT_EQ(box.transform().child(0)->localScale().x, -1);
  EXPECT_EQ(box.transform().localScale().x, 1) << "the box itself stays";
  EXPECT_EQ(area->transform().position(), Vec3(3.25f, 4, 0));
  // With the first turn these make five, which brings the area back below the box.
  for (int i = 0; i < 4; ++i) box.Flip();
  EXPECT_EQ(box.areaDir, DecoClass::dir::down);
  EXPECT_EQ(area->transform().position(), Vec3(4, 3.35f, 0));
}

struct RecordCase {
  std::string kind;
  std::vector<int32_t> saved;
};

// A record holds the price, x and y in hundredths, the amount, the area's direction and the mirror
// flag last. A seed bag adds its seed id after the amount, so it has seven numbers instead of six.
TEST_F(WorkAreaTest, RecordsKeepTheMirroringLastAndOlderShorterRecordsStillLoad) {
  StartWithSelector();
  auto& box = Placed<PoopBoxControl>("PoopBox", 1, 2);
  box.amount = 4;
  box.Flip();
  auto& bag = Placed<SeedBagControl>("SeedBag", 3, 2);
  bag.amount = 6;
  bag.seeds = Item("Carrot");
  auto& sprinkler = Placed<SprinklerControl>("Sprinkler", 5, 2);
  sprinkler.amount = 2;
  // Two turns bring the direction to 2 and switch the mirroring off again, hence the final 2, 0 in
  // the record.
  sprinkler.Flip();
  sprinkler.Flip();
  const int carrot = Item("Carrot")->id;
  const RecordCase cases[] = {{"PoopBox", {60, 100, 200, 4, 1, 1}},
                              {"SeedBag", {50, 300, 200, 6, carrot, 0, 0}},
                              {"Sprinkler", {80, 500, 200, 2, 2, 0}}};
  Save();
  const auto records = SavedYard();
  ASSERT_EQ(records.size(), 3u);
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(records[k].i, cases[k].saved) << cases[k].kind;
  Kill();
  // After the kill the workers are looked up again, because what counts now is what was loaded
  // from the records.
  const auto yard = Yard();
  ASSERT_EQ(yard.size(), 3u);
  auto* loadedBox = yard[0]->getComponent<PoopBoxControl>();
  EXPECT_TRUE(loadedBox->flip);
  EXPECT_EQ(loadedBox->transform().child(0)->localScale().x, -1);
  EXPECT_EQ(yard[1]->getComponent<SeedBagControl>()->seeds, Item("Carrot"));

  // Records written before the flag was kept: the "at least" reads take them as they were.
  auto& old = Placed<SprinklerControl>("Sprinkler", 9, 9);
  // Five numbers end with the direction, 2 for up, and the missing flag reads as not mirrored.
  old.SetData(StoreDataClass{{80, 700, 800, 3, 2}, {}, {"Sprinkler"}});
  EXPECT_EQ(old.amount, 3);
  EXPECT_EQ(old.areaDir, DecoClass::dir::up);
  EXPECT_FALSE(old.flip);
  auto& emptyBag = Placed<SeedBagControl>("SeedBag", 9, 7);
  // The seed id is present but the amount is 0, so the bag comes up without a seed; the missing
  // direction falls back to down.
  emptyBag.SetData(StoreDataClass{{50, 900, 700, 0, carrot}, {}, {"SeedBag"}});
  EXPECT_EQ(emptyBag.seeds, nullptr) << "an empty bag loads without seed";
  EXPECT_EQ(emptyBag.areaDir, DecoClass::dir::down);
  auto& shortBox = Placed<PoopBoxControl>("PoopBox", 9, 5);
  // Four numbers stop before the direction. The price of 60 is then not taken over, and value
  // stays at 1.
  shortBox.SetData(StoreDataClass{{60, 900, 500, 3}, {}, {"PoopBox"}});
  EXPECT_EQ(shortBox.value, 1) << "too short: the default price";
}

TEST_F(WorkAreaTest, ASaleOfAWorkerSurvivesAKillRightAfterIt) {
  for (const std::string kind : {"PoopBox", "SeedBag", "Sprinkler"}) {
    SCOPED_TRACE(kind);
    Start();
    SetCoins(10);
    auto& sold = Placed<DecoClass>(kind, 2, 2);
    // A second worker of the same kind shows that the sale removes only the selected one.
    Placed<DecoClass>(kind, 6, 2);
    sold.value = 80;
    // Both workers are on disk before the sale, so only a save made by the sale itself can take
    // one away and keep the coins.
    Save();
    // Selecting the worker comes first, as Sell acts on the current selection.
    sold.CollisionCheck(&Farmer(), "ActionSelect");
    pondaro::DecorationCanvas::main->Sell();
    Kill();
    // The sale pays 60 for a value of 80, on top of the 10 coins already there.
    EXPECT_EQ(Coins(), 70);
    EXPECT_EQ(Yard().size(), 1u);
    // What is left is destroyed and the empty yard saved, or the next kind would load this one's
    // worker as well.
    for (GameObject* left : Yard()) world().destroy(left);
    tw.step();
    Save();
  }
}

}  // namespace
}  // namespace placeables_test
