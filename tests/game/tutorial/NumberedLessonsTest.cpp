/*
 * Plays the numbered tutorial lessons and checks the hand, the compass, the game state, the
 * analytics events and what gets recorded. Scene() makes one farm for them all; a LessonCase adds
 * a field, a lesson and a play function, and TriggerAndEnding compares how the lesson ended. The
 * fixture's helpers change the world directly in place of the player and then let frames pass, so
 * that the running lesson can react. The tests after the table cover chains of lessons, restarts
 * and loss of focus, where records from one run decide where the next begins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProbeBlock.h"
#include "TutorialScene.h"
#include "engine/physics/Shape.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerTrigger.h"
#include "game/core/GameManager.h"
#include "game/core/ItemObj.h"
#include "game/core/PlayerControl.h"
#include "game/core/ToolClass.h"
#include "game/farm/CompassController.h"
#include "game/farm/CropControl.h"
#include "game/farm/ExchangeObj.h"
#include "game/farm/MobObj.h"
#include "game/farm/ObjectPileUp.h"
#include "game/farm/SpawnEgg.h"
#include "game/farm/UpgradableControl.h"
#include "game/persistence/UserManager.h"
#include "game/screens/PopupClass.h"
#include "game/screens/ToolSelector.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using tutorial_test::ManagersJson;
using tutorial_test::OverlayJson;
using tutorial_test::ProbeBlock;
using State = pondaro::GameManager::gamestate;
using Events = std::vector<std::string>;

// A plot named `name` in `state`.
std::string Plot(const std::string& name, const std::string& state) {
  // Plot("P0", "crop") gives an object P0 whose crop starts in that state. The texts are pasted in
  // without escaping, so they must not contain quotes.
  return R"({"name": ")" + name +
         R"(", "components": [{"type": "CropControl", "fields": {"state": ")" + state + R"("}}]})";
}
// A drop of item `id` named `name`, lying about unless `hidden`.
std::string Drop(const std::string& name, int id, bool hidden = false) {
  // A hidden drop is part of the scene but inactive, so a test can make it appear later with
  // Show().
  return R"({"name": ")" + name + R"(", "active": )" + (hidden ? "false" : "true") +
         R"(, "components": [{"type": "DropItemControl", "fields": {"id": )" + std::to_string(id) +
         "}}]}";
}
// Join({"a", "b"}) gives "a,b", and no parts give an empty text, which leaves a valid empty array
// between brackets.
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ",") + p;
  return out;
}

// The farm of the lessons: the farmer with a pile and a compass, the field (`field`: plots and
// drops), the tutorial with `lessons` (block objects) and a probe "Next", the overlay, the tool
// selector, the seed selector, the seed store (its seeds tab offers carrots; `tiles` tiles), the
// upgrade popup, the reward popup "BFD", the farm house, the sale bin "Bin" and a second bin.
std::string Scene(const std::string& field, const std::string& lessons, int tiles, bool probe) {
  // The comma in front joins the probe to the lessons, so `lessons` must not be empty when a probe
  // is asked for. Without the probe, "Tutorial/Next" names no object and the lesson is the last of
  // the list.
  const std::string next =
      probe ? R"(, {"name": "Next", "components": [{"type": "ProbeBlock"}]})" : "";
  // The tests look up many of these objects by name or path, and some positions come back in the
  // expected hands: the accept button at (270, 300) is where the repair lesson must point. The
  // farm house costs 0, 40 and 90 by level, so a repair made free can be told from the untouched
  // next level.
  return R"({"kind": "Scene", "objects": [)" + ManagersJson() + R"(,
  {"name": "FarmManager", "components": [{"type": "FarmManager",
      "fields": {"objDatas": ["Field"], "StoreField": "Field"}}]},
  {"name": "Field", "components": [{"type": "StoreObjControl"}], "children": [)" +
         field + R"(]},
  {"name": "Farmer", "components": [{"type": "PlayerControl", "fields": {"pile": "Farmer/Pile"}},
      {"type": "CompassController"}], "children": [
     {"name": "Pile", "components": [{"type": "ObjectPileUp"}]}]},
  )" + tutorial_test::TutorialJson(lessons + next) +
         "," + OverlayJson() + "," +
         tutorial_test::ToolSelectorJson(R"("Tools/Hand", "Tools/Sickle", "Tools/Basket",
             "Tools/Hammer", "Tools/Hoe", "Tools/Can")") +
         R"(,
  {"name": "HammerButton", "transform": {"position": [250, 600, 0]},
   "components": [{"type": "ToolButton", "fields": {"tool": "Tools/Hammer"}}]},
  )" + tutorial_test::SeedSelectorJson() +
         R"(,
  {"name": "SeedStore", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}},
      {"type": "PopupClass", "fields": {"popupGroup": "SeedStore"}},
      {"type": "StoreDisplay", "fields": {"displayContainer": "SeedStore/List",
          "store": "SeedStore/SeedsTab"}}],
   "children": [
     {"name": "SeedsTab", "components": [{"type": "StoreControl", "fields": {"sellItems": [
         {"item": "Items/Carrot", "amount": 5, "price": 5}]}}]},
     {"name": "List", "children": [)" +
         tutorial_test::StoreTilesJson(tiles) + R"(]}]},
  {"name": "UpgradePopup", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}},
      {"type": "PopupClass", "fields": {"popupGroup": "UpgradePopup",
          "acceptButton": "UpgradePopup/Accept"}}],
   "children": [{"name": "Accept", "transform": {"position": [270, 300, 0]},
      "components": [{"type": "RectTransform"}, {"type": "Button"}]}]},
  {"name": "BFD", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}},
      {"type": "PopupClass", "fields": {"popupGroup": "BFD"}}]},
  {"name": "FarmHouse", "components": [{"type": "UpgradableControl",
      "fields": {"configs": [{"cost": 0}, {"cost": 40}, {"cost": 90}]}}]},
  {"name": "Bin", "components": [{"type": "ExchangeObj"}, {"type": "BoxShape"}]},
  {"name": "BatchBin", "components": [{"type": "ExchangeObj"}, {"type": "BoxShape"}]}]})";
}

// The members are public, and tw and world are raised from protected, because the play functions
// are free functions that work on the fixture from outside.
class NumberedLessonsTest : public game_test::GameTest {
 public:
  using GameTest::tw;
  using GameTest::world;

  NumberedLessonsTest() {
    for (const char* tool : {"Hand", "Sickle", "Hammer", "Hoe", "Can"}) {
      content.write(std::string("Tools/") + tool + ".json",
                    R"({"kind": "ToolClass", "fields": {"strength": 5, "topStrength": 5}})");
    }
    // The farmer carries a pile only with the pick-up tool in hand.
    content.write("Tools/Basket.json", R"({"kind": "ToolClass", "fields": {"toolType": "pickup",
        "strength": 5, "topStrength": 5}})");
    // Planted() gives its carrot drops the same id, 2.
    content.write("Items/Carrot.json", R"({"kind": "ItemObj", "fields": {"id": 2}})");
    // The limits of 10 and 20 are what the gift duck's growth and life are compared with in
    // Repair().
    content.write("Prefabs/Duck.json", R"({"kind": "Template", "root": {"name": "Duck",
        "components": [{"type": "MobObj", "fields": {"maxGrowth": 10, "maxLife": 20}}]}})");
    ProbeBlock::Triggered().clear();
  }
  // The scene text is written anew for each call, so a later Restart("Lessons") loads the field
  // and lessons given here.
  void Start(const std::string& field, const std::string& lessons, int tiles = 2,
             bool probe = true) {
    content.write("Scenes/Lessons.json", Scene(field, lessons, tiles, probe));
    LoadScene("Lessons");
    tw.step();
  }

  // What the player does.
  void Choose(const std::string& tool) {
    // The name is that of the file, so Choose("Hoe") loads Tools/Hoe; the constructor must have
    // written it.
    pondaro::ToolSelector::main->SetTool(pondaro::ToolClass::loadAsset("Tools/" + tool).get());
    tw.step(2);
  }
  void Show(const std::string& name) {
    // Goes through the parent's transform, because world().find() doesn't return a hidden object.
    world().find("Field/Drops")->transform().find(name)->gameObject().setActive(true);
  }
  // Moves the drop under the farmer's pile, so its old path under Field/Drops no longer finds it.
  void Pile(const std::string& path) {
    world().find(path)->transform().setParent(&pondaro::GameManager::farmer->pile->transform());
    tw.step(2);
  }
  // The pile is sold: its drops are gone.
  void Sell() {
    // No bin takes part: the lessons take an emptied pile as a sale. With an empty pile nothing is
    // destroyed and only time passes, which the case without grass relies on.
    for (engine::Transform* drop : pondaro::GameManager::farmer->pile->transform().children())
      world().destroy(&drop->gameObject());
    tw.run(0.2f);
  }
  // Sets the state directly, without a tool. The lessons here use it with `damp`, which makes a
  // planted plot count as watered.
  void Plant(const std::string& plot, pondaro::CropControl::states state) {
    world().find(plot)->getComponent<pondaro::CropControl>()->state = state;
    tw.step(2);
  }
  // The name must be that of a popup in the loaded scene, since the entry is dereferenced
  // unchecked.
  pondaro::PopupClass& Popup(const std::string& name) { return *pondaro::PopupClass::pops[name]; }
  void Open(const std::string& popup) {
    Popup(popup).OnMenu();
    tw.step(2);
  }
  void Close(const std::string& popup) {
    Popup(popup).OffMenu();
    tw.step(2);
  }
  // The popup is on its way in.
  void HalfOpen(const std::string& popup) {
    // Activated by hand because OnMenu() isn't called here; the opacity of 0.5 then holds the
    // popup between closed and open.
    Popup(popup).gameObject().setActive(true);
    Popup(popup).popupGroup->alpha = 0.5f;
    tw.step(2);
  }
  void Click(const std::string& button) {
    world().find(button)->getComponent<engine::Button>()->click();
    tw.step();
  }
  void Seeds(int amount) {
    // The amount is a total, not a change: going from Seeds(3) to Seeds(2) is one seed spent.
    pondaro::UserManager::main->GetItem(pondaro::ItemObj::loadAsset("Items/Carrot").get())
        ->ForceAmount(amount);
    tw.step(2);
  }

  // What the test looks at.
  std::string Hand() { return tutorial_test::ShownHand(world()); }
  std::string Guided() {
    pondaro::CompassController* compass = pondaro::GameManager::farmer->Compass();
    // A compass that is off counts as no guide, even if it still holds its last target.
    engine::GameObject* target = compass->isEnabled ? compass->target.get() : nullptr;
    return target != nullptr ? target->name() : "";
  }
  bool BinOpen(const std::string& bin) {
    engine::GameObject* go = world().find(bin);
    // Both the exchange and its shape must be on. A false result therefore doesn't tell which of
    // the two is off.
    return go->getComponent<pondaro::ExchangeObj>()->enabled() &&
           go->getComponent<engine::Shape>()->enabled();
  }
  bool OverlayShown() { return world().find("Overlay") != nullptr; }
  bool Recorded(const std::string& block) {
    // The key is made from the block's object name, not its type. A block without an entry reads
    // as 0, not recorded.
    return engine::prefs().getInt("TutorialStep_" + block, 0) == 1;
  }
};

// One lesson of the series with its farm, what the player does and how the lesson ends.
struct LessonCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  std::string lesson;  // the lesson's component
  std::string field;
  // Acts as the player and checks the steps on the way; the fields below describe the state after
  // it returns.
  std::function<void(NumberedLessonsTest&)> play;
  // Compared as a whole and in order, so an extra or repeated event fails the case too.
  Events events;
  bool next;      // the lesson after it was started
  bool recorded;  // the lesson recorded itself
  // Zero gives a seed store without offers.
  int tiles = 2;
};

class LessonTable : public NumberedLessonsTest, public ::testing::WithParamInterface<LessonCase> {};

TEST_P(LessonTable, TriggerAndEnding) {
  const LessonCase& c = GetParam();
  // The lesson's object is called "Lesson" whatever its type, which is why the record is looked up
  // under that name below.
  Start(c.field, R"({"name": "Lesson", "components": [)" + c.lesson + "]}", c.tiles);
  c.play(*this);
  EXPECT_EQ(game_test::AnalyticsEvents(), c.events);
  // Compares the full list, so starting the next lesson twice fails as well.
  EXPECT_EQ(ProbeBlock::Triggered(), c.next ? Events{"Next"} : Events{});
  EXPECT_EQ(Recorded("Lesson"), c.recorded);
}

const std::string kWalk =
    R"({"type": "TutorialFirstWalkBlock", "fields": {"nextBlock": "Tutorial/Next"}})";
// Five drops of item 1, hidden at first; ShowGrass() brings them out as if they had been cut.
const std::string kGrass = R"({"name": "Drops", "children": [)" +
                           Join({Drop("G0", 1, true), Drop("G1", 1, true), Drop("G2", 1, true),
                                 Drop("G3", 1, true), Drop("G4", 1, true)}) +
                           "]}";
const std::string kPickUp =
    R"({"type": "TutorialPickUpBlock", "fields": {"nextBlock": "Tutorial/Next",
        "tool": "Tools/Basket"}})";
const std::string kRepair =
    R"({"type": "TutorialRepairBlock", "fields": {"nextBlock": "Tutorial/Next",
        "tool": "Tools/Hammer"}})";
const std::string kSeeds =
    R"({"type": "TutorialBuySeedsBlock", "fields": {"nextBlock": "Tutorial/Next"}})";
const std::string kPlant =
    R"({"type": "TutorialSelectHoelBlock", "fields": {"nextBlock": "Tutorial/Next",
        "tool": "Tools/Hoe"}})";
// Names a next lesson, yet the cases expect none to start: this lesson ends without going on to
// it.
const std::string kWater =
    R"({"type": "TutorialWateringBlock", "fields": {"nextBlock": "Tutorial/Next",
        "tool": "Tools/Can", "toolBasket": "Tools/Basket"}})";
// Has no next block, so its cases expect no probe to be triggered.
const std::string kEgg = R"({"type": "TutorialOpenFirstEgg"})";

void ShowGrass(NumberedLessonsTest& t, int count, bool oneFrame) {
  for (int i = 0; i < count; ++i) {
    t.Show("G" + std::to_string(i));
    // With a pause after each drop the lesson sees the count go 1, 2, 3 and so on. Without it the
    // count jumps from 0 to 5, a single drop is never seen and the first-cut event isn't sent.
    if (!oneFrame) t.tw.step(2);
  }
  t.tw.step(2);
}

// The first walk: the compass points at the farm; five grass drops end it.
void Walk(NumberedLessonsTest& t, int drops, bool oneFrame) {
  EXPECT_TRUE(t.tw.log().contains("Tutorial First Walk"));
  // This lesson writes its own line to the log instead of the one other lessons start with.
  EXPECT_FALSE(t.tw.log().contains("Trigger step")) << "no base log line";
  t.tw.run(0.25f);
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  EXPECT_EQ(t.Guided(), "FarmManager");
  ShowGrass(t, drops, oneFrame);
  EXPECT_EQ(t.Guided(), "FarmManager") << "the guide stays";
}

// The pick-up: basket, each grass drop onto the pile, the bin, the sale.
void PickUp(NumberedLessonsTest& t, int drops) {
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  // Same place for the tool selector in the repair, planting and watering lessons.
  EXPECT_EQ(t.Hand(), "Down 400,120 200x200") << "at the selector's own place";
  t.Choose("Basket");
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  EXPECT_EQ(t.Hand(), "");
  for (int i = 0; i < drops; ++i) {
    // The guide must have moved on by itself: once G0 is on the pile, the next round expects G1.
    EXPECT_EQ(t.Guided(), "G" + std::to_string(i));
    t.Pile("Field/Drops/G" + std::to_string(i));
  }
  // With no grass the bin isn't checked here; that case is told by its events, which lack the
  // first pick-up.
  if (drops > 0) {
    EXPECT_EQ(t.Guided(), "Bin");
  }
  t.Sell();
  EXPECT_EQ(t.Guided(), "") << "unguided";
}

// Other drops fill the pile before the grass is on it: the full pile is taken to the bin.
void PickUpAFullPile(NumberedLessonsTest& t) {
  t.Choose("Basket");
  // Runs to the limit inclusive, one drop more than the limit. With exactly that many on the pile
  // the guide still points at G0; one more makes the pile full. The field must have enough "O"
  // drops for this, and Littered(2, 12) supplies 12.
  for (int i = 0; i <= pondaro::ObjectPileUp::kDefaultLimit; ++i) {
    EXPECT_EQ(t.Guided(), "G0");
    t.Pile("Field/Drops/O" + std::to_string(i));
  }
  EXPECT_EQ(t.Guided(), "Bin");
  t.Sell();
  EXPECT_EQ(t.Guided(), "");
}

// The repair: hammer, the farm house for free, its popup's accept button, the gift duck and its
// welcome.
void Repair(NumberedLessonsTest& t) {
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  auto* house = t.world().find("FarmHouse")->getComponent<pondaro::UpgradableControl>();
  // Choosing the hammer is what switches the building on, as checked again further down.
  EXPECT_FALSE(house->enabled()) << "buildings wait for the tutorial";
  t.tw.run(0.15f);
  EXPECT_EQ(t.Hand(), "Down 400,120 200x200");
  t.Choose("Hammer");
  EXPECT_EQ(t.Guided(), "FarmHouse");
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  EXPECT_TRUE(house->enabled());
  // The scene sets 40 for this level. The 90 of the level after it must stay, so the gift covers
  // one repair only.
  EXPECT_EQ(house->configs[1].cost, 0) << "the first repair is free";
  EXPECT_EQ(house->configs[2].cost, 90);
  t.Open("UpgradePopup");
  EXPECT_EQ(t.Hand(), "Down 270,300 400x200") << "at the accept button";
  t.Click("UpgradePopup/Accept");
  // Checked before the reward popup is shown, because quitting between the two must not bring the
  // repair back.
  EXPECT_TRUE(t.Recorded("Lesson")) << "as soon as the repair is accepted";
  engine::GameObject* duck = t.world().find("Field/Duck");
  ASSERT_NE(duck, nullptr) << "the gift comes into the farm's field";
  EXPECT_EQ(duck->transform().localPosition(), engine::Vec3(0.7f, 20.55f, 0));
  t.tw.run(0.15f);
  auto* mob = duck->getComponent<pondaro::MobObj>();
  // One below the template's limits of 10 and 20.
  EXPECT_EQ(mob->growthNow, 9);
  EXPECT_EQ(mob->lifeNow, 19);
  // The level-up shows its reward.
  t.Open("BFD");
  EXPECT_EQ(t.Guided(), "");
  // The welcome comes after a pause, so the hand is looked at only after one and a half seconds.
  t.tw.run(1.55f);
  // "Select " is 7 characters: the gesture is compared and the position left open.
  EXPECT_EQ(t.Hand().substr(0, 7), "Select ");
  // The next lesson waits for the reward popup to close.
  EXPECT_TRUE(ProbeBlock::Triggered().empty());
  t.Close("BFD");
  EXPECT_FALSE(t.OverlayShown());
}

// The seed purchase: selector, store, first offer.
void BuySeeds(NumberedLessonsTest& t, bool offers) {
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  t.tw.run(0.55f);
  EXPECT_EQ(t.Hand(), "Down 600,80 200x200");
  // Raises the press directly on the selector. It doesn't open the store in this test, so the
  // popup is moved by hand in two stages.
  t.world().find("Seed")->getComponent<engine::PointerTrigger>()->pointerDownEntries.raise();
  t.HalfOpen("SeedStore");
  EXPECT_EQ(t.Hand(), "") << "the store opens";
  t.Open("SeedStore");
  EXPECT_EQ(t.Hand(), offers ? "Select 100,500 150x150" : "");
  if (offers) t.Click("SeedStore/List/Tile0");
  // Without an offer the lesson can't finish and keeps the game in the tutorial state.
  EXPECT_EQ(pondaro::GameManager::state, offers ? State::Play : State::Tutorial);
  EXPECT_EQ(t.Popup("SeedStore").IsOpen(), !offers) << "the purchase closes the store";
  // The other seed lesson gives 5 coins; here the wallet has no entry at all for item 8.
  EXPECT_EQ(pondaro::UserManager::main->GetItem(8), nullptr) << "no coins are granted";
}

// The planting: the plow, then seeds spent from `seeds` down through `spent`.
void PlantSeeds(NumberedLessonsTest& t, int seeds, const std::vector<int>& spent) {
  // Set before time runs, so that the lesson starts from this amount.
  t.Seeds(seeds);
  t.tw.run(0.55f);
  EXPECT_EQ(t.Hand(), "Down 400,120 200x200");
  // Another part of the game could change the state while the hand is shown. The lesson must put
  // it back within one step.
  pondaro::GameManager::SetState(State::Menu);
  t.tw.step();
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial) << "held in the tutorial";
  t.Choose("Hoe");
  // With no seeds, choosing the plow ends the lesson at once, so there is no moment of free play
  // to check.
  if (seeds > 0) {
    EXPECT_EQ(pondaro::GameManager::state, State::Play);
    EXPECT_EQ(t.Guided(), "FarmManager");
  }
  // The amounts must end at 0, since it is the last seed that ends the lesson.
  for (const int left : spent) t.Seeds(left);
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  EXPECT_EQ(t.Guided(), "");
}

// The harvest: can, each planted plot watered, basket, the first `piled` carrots onto the pile,
// the sale.
void Water(NumberedLessonsTest& t, int plots, int piled) {
  t.tw.run(0.75f);
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  EXPECT_EQ(t.Hand(), "Down 400,120 200x200");
  t.Choose("Can");
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  // Choosing the can shuts both bins, so nothing can be sold before the harvest.
  EXPECT_FALSE(t.BinOpen("Bin"));
  EXPECT_FALSE(t.BinOpen("BatchBin"));
  for (int i = 0; i < plots; ++i) {
    EXPECT_EQ(t.Guided(), "P" + std::to_string(i));
    // Damp is what sends the guide on to the next plot. After the last one there is no target, as
    // the check below the loop expects.
    t.Plant("Field/P" + std::to_string(i), pondaro::CropControl::states::damp);
  }
  EXPECT_EQ(t.Guided(), "");
  // A short pause follows the last plot before the lesson takes the game back to ask for the
  // basket.
  t.tw.run(0.25f);
  EXPECT_EQ(pondaro::GameManager::state, State::Tutorial);
  t.Choose("Basket");
  t.tw.run(0.55f);
  EXPECT_EQ(pondaro::GameManager::state, State::Play);
  for (int i = 0; i < piled; ++i) {
    EXPECT_EQ(t.Guided(), "C" + std::to_string(i));
    t.Pile("Field/Drops/C" + std::to_string(i));
  }
  // Reached in two ways: the last carrot is on the pile, or the pile is full while carrots are
  // left on the field.
  EXPECT_EQ(t.Guided(), "Bin");
  EXPECT_TRUE(t.BinOpen("Bin"));
  EXPECT_FALSE(t.BinOpen("BatchBin")) << "only the sale bin opens";
  EXPECT_FALSE(t.Recorded("Lesson"));
  t.Sell();
  // The sale opens the second bin, which was held back until now.
  EXPECT_TRUE(t.BinOpen("BatchBin"));
  EXPECT_FALSE(t.OverlayShown());
}

// Nothing is left to water: the lesson ends with the sale's events and the farm opened up.
void NothingToWater(NumberedLessonsTest& t, bool goneBeforeTheCan) {
  // The two ways to have no dry plot: the only one turns damp while the hand still asks for the
  // can, or none was planted. In the second the lesson ends by itself without a tool, so
  // SelectedCan_19 is missing from its events.
  if (goneBeforeTheCan) {
    t.tw.run(0.75f);
    t.Plant("Field/P0", pondaro::CropControl::states::damp);
    t.Choose("Can");
  } else {
    t.tw.run(0.55f);
    EXPECT_TRUE(t.tw.log().contains("End"));
  }
  EXPECT_TRUE(t.BinOpen("Bin"));
  EXPECT_TRUE(t.BinOpen("BatchBin"));
  // The building must be usable again even though the harvest was skipped.
  EXPECT_TRUE(t.world().find("FarmHouse")->getComponent<pondaro::UpgradableControl>()->enabled());
  EXPECT_FALSE(t.OverlayShown());
  EXPECT_EQ(t.Guided(), "");
}

// The first egg's hatch ends the egg lesson; without an egg it waits for one.
void HatchEgg(NumberedLessonsTest& t, bool egg) {
  t.tw.run(0.15f);
  EXPECT_EQ(t.tw.log().contains("Trigger egg"), egg);
  if (!egg) {
    t.tw.run(2);
    EXPECT_FALSE(t.tw.log().contains("Trigger egg"));
    // The hidden egg is reached through its parent, as in Show().
    t.world().find("Field/Drops")->transform().find("Egg")->gameObject().setActive(true);
    // The lesson gets a little over a second to notice the new egg.
    t.tw.run(1.1f);
    EXPECT_TRUE(t.tw.log().contains("Trigger egg")) << "the egg that came is the first";
  }
  EXPECT_FALSE(t.Recorded("Lesson"));
  // Raises the hatch signal directly instead of waiting for the egg's time to run out.
  t.world().find("Field/Drops/Egg")->getComponent<pondaro::SpawnEgg>()->OnHatchEgg.raise();
  t.tw.step();
  EXPECT_FALSE(t.OverlayShown());
}

// The time of 300 seconds is far longer than these tests run, so the egg can't hatch by itself.
std::string Egg(bool hidden) {
  return R"({"name": "Drops", "children": [{"name": "Egg", "active": )" +
         std::string(hidden ? "false" : "true") +
         R"(, "components": [{"type": "SpawnEgg", "fields": {"time": 300}}]}]})";
}

// Grass drops G0... and other drops O0... lying about.
std::string Littered(int grass, int others) {
  // The other drops are item 5, which the pick-up lesson doesn't guide to. Littered(2, 1) gives
  // G0, G1 and O0.
  std::vector<std::string> drops;
  for (int i = 0; i < grass; ++i) drops.push_back(Drop("G" + std::to_string(i), 1));
  for (int i = 0; i < others; ++i) drops.push_back(Drop("O" + std::to_string(i), 5));
  return R"({"name": "Drops", "children": [)" + Join(drops) + "]}";
}

// Planted plots P0... and carrot drops C0... lying about.
std::string Planted(int plots, int carrots) {
  std::vector<std::string> field;
  for (int i = 0; i < plots; ++i) field.push_back(Plot("P" + std::to_string(i), "crop"));
  // An unplanted plot is added each time and must not be taken for one to water. Planted(2, 1)
  // gives P0, P1, Grass and a Drops object holding C0.
  field.push_back(Plot("Grass", "grass"));
  std::vector<std::string> drops;
  for (int i = 0; i < carrots; ++i) drops.push_back(Drop("C" + std::to_string(i), 2));
  field.push_back(R"({"name": "Drops", "children": [)" + Join(drops) + "]}");
  return Join(field);
}

// Must stay below the lesson texts such as kWalk and kGrass: constants of one file are initialised
// from top to bottom, and this table copies them.
const std::vector<LessonCase> kLessons = {
    {"FirstWalkEndsAfterFiveGrassDrops", kWalk, kGrass, [](auto& t) { Walk(t, 5, false); },
     Events{"FirstCutGrass_4", "EndCutGrass_5"}, true, false},
    {"FirstWalkGoesOnWithFourDrops", kWalk, kGrass, [](auto& t) { Walk(t, 4, false); },
     Events{"FirstCutGrass_4"}, false, false},
    {"FirstWalkWithoutASingleDropHasNoFirstCut", kWalk, kGrass, [](auto& t) { Walk(t, 5, true); },
     Events{"EndCutGrass_5"}, true, false},
    {"PickUpLeadsFromDropToDropAndEndsWithTheSale", kPickUp,
     R"({"name": "Drops", "children": [)" + Join({Drop("G0", 1), Drop("G1", 1)}) + "]}",
     [](auto& t) { PickUp(t, 2); },
     Events{"SelectedBasket_6", "FirstPickUpGrass_7", "EndPickUpGrass_8", "GassSold_9"}, true,
     true},
    {"PickUpWithNoGrassGoesToTheBin", kPickUp, R"({"name": "Drops"})",
     [](auto& t) { PickUp(t, 0); }, Events{"SelectedBasket_6", "EndPickUpGrass_8", "GassSold_9"},
     true, true},
    {"PickUpWithAFullPileGoesToTheBin", kPickUp, Littered(2, 12),
     [](auto& t) { PickUpAFullPile(t); },
     Events{"SelectedBasket_6", "EndPickUpGrass_8", "GassSold_9"}, true, true},
    {"RepairIsFreeAndBringsADuck", kRepair, "", [](auto& t) { Repair(t); },
     Events{"RepairTool_10", "OpenedUpgradablePopup_11", "Upgrade_12", "ClosedBFD_13"}, true, true},
    {"BuySeedsEndsWithTheFirstOffer", kSeeds, "", [](auto& t) { BuySeeds(t, true); },
     Events{"TapSeedsSelector", "OpenedSeedsPopup"}, true, true},
    {"BuySeedsWithAnEmptyStoreStopsThere", kSeeds, "", [](auto& t) { BuySeeds(t, false); },
     Events{"TapSeedsSelector", "OpenedSeedsPopup"}, false, false, 0},
    {"PlantingOneSeedAtATime", kPlant, "",
     [](auto& t) {
       // One seed at a time: falling from 3 to 2 sends FirstSeed_17, reaching 0 sends LastSeed_18.
       PlantSeeds(t, 3, {2, 1, 0});
     },
     Events{"SelectPlow_16", "FirstSeed_17", "LastSeed_18"}, true, true},
    {"PlantingTwoSeedsAtOnceSendsNoFirstSeedButEnds", kPlant, "",
     [](auto& t) {
       // From 3 straight to 1: an amount of 2 is never seen, so the first-seed event is left out.
       // Reaching 0 still ends the lesson.
       PlantSeeds(t, 3, {1, 0});
     },
     Events{"SelectPlow_16", "LastSeed_18"}, true, true},
    {"PlantingWithoutSeedsEnds", kPlant, "", [](auto& t) { PlantSeeds(t, 0, {}); },
     Events{"SelectPlow_16", "LastSeed_18"}, true, true},
    {"WateringHarvestsAndSellsWithoutStartingAnother", kWater, Planted(2, 1),
     [](auto& t) { Water(t, 2, 1); },
     Events{"SelectedCan_19", "FirstWateredSeed_20", "LastWateredSeed_21", "SelectedBasket_22",
            "FirstPickUpCarrot_23", "LastPickUpCarrot_24", "CarrotsSold_25"},
     false, true},
    // More carrots than the pile holds: a full pile is sold, the rest is left on the field.
    {"WateringWithMoreCarrotsThanThePileHoldsSellsAFullPile", kWater, Planted(1, 13),
     [](auto& t) { Water(t, 1, pondaro::ObjectPileUp::kDefaultLimit + 1); },
     Events{"SelectedCan_19", "FirstWateredSeed_20", "LastWateredSeed_21", "SelectedBasket_22",
            "FirstPickUpCarrot_23", "LastPickUpCarrot_24", "CarrotsSold_25"},
     false, true},
    {"WateringWithNothingPlantedEndsAtOnce", kWater, Planted(0, 1),
     [](auto& t) { NothingToWater(t, false); }, Events{"LastPickUpCarrot_24", "CarrotsSold_25"},
     false, true},
    {"WateringWhosePlotsWentMeanwhileOpensTheFarmAgain", kWater, Planted(1, 0),
     [](auto& t) { NothingToWater(t, true); },
     Events{"SelectedCan_19", "LastPickUpCarrot_24", "CarrotsSold_25"}, false, true},
    {"TheFirstEggsHatchEndsTheEggLesson", kEgg, Egg(false), [](auto& t) { HatchEgg(t, true); },
     Events{}, false, true},
    {"WithoutAnEggTheEggLessonWaitsForOne", kEgg, Egg(true), [](auto& t) { HatchEgg(t, false); },
     Events{}, false, true},
};

INSTANTIATE_TEST_SUITE_P(Lessons, LessonTable, ::testing::ValuesIn(kLessons),
                         [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

// A chain of two real lessons, Cut and then Walk, with the probe behind them.
const std::string kSickle = R"(
  {"name": "Cut", "components": [{"type": "TutorialCutBlock",
      "fields": {"nextBlock": "Tutorial/Walk", "tool": "Tools/Sickle"}}]},
  {"name": "Walk", "components": [{"type": "TutorialFirstWalkBlock",
      "fields": {"nextBlock": "Tutorial/Next"}}]})";

// Neither of the first two lessons records itself, so a run that ends within them leaves nothing
// behind and the next start finds Cut unfinished.
TEST_F(NumberedLessonsTest, QuittingDuringTheFirstWalkStartsAgainAtTheFirstLesson) {
  Start(Plot("Grass", "grass"), kSickle);
  tw.run(0.55f);
  Choose("Sickle");
  tw.run(0.55f);
  ASSERT_TRUE(tw.log().contains("Tutorial First Walk"));
  EXPECT_FALSE(Recorded("Cut"));
  EXPECT_FALSE(Recorded("Walk"));
  // Emptied so that the checks below can't be met or broken by lines from the first run.
  tw.log().clear();
  Restart("Lessons");
  tw.step();
  EXPECT_TRUE(tw.log().contains("lastBlock Cut"));
  EXPECT_TRUE(tw.log().contains("Trigger step: Cut (TutorialCutBlock)"));
  EXPECT_FALSE(tw.log().contains("Tutorial First Walk"));
}

TEST_F(NumberedLessonsTest, SellingTheGrassRecordsTheTwoLessonsBeforeForTheNextStart) {
  // Probes take the place of the two earlier lessons, so the pick-up lesson can be started without
  // playing them.
  Start(R"({"name": "Drops", "children": [)" + Drop("G0", 1) + "]}",
        R"({"name": "Cut", "components": [{"type": "ProbeBlock"}]},
           {"name": "Walk", "components": [{"type": "ProbeBlock"}]},
           {"name": "Lesson", "components": [)" +
            kPickUp + "]}");
  ASSERT_EQ(ProbeBlock::Triggered(), Events{"Cut"});
  // The blocks are in scene order: 0 is Cut, 1 is Walk, 2 is the pick-up lesson and 3 the probe
  // "Next".
  pondaro::TutorialManager::main->Trigger(
      pondaro::TutorialManager::main->TutorialBlocks()[2].get());
  PickUp(*this, 1);
  EXPECT_TRUE(Recorded("Lesson"));
  EXPECT_TRUE(Recorded("Cut"));
  EXPECT_TRUE(Recorded("Walk"));
  EXPECT_EQ(ProbeBlock::Triggered(), (Events{"Cut", "Next"}));
  // The list is static and outlives the restart, so the first run's entries have to go.
  ProbeBlock::Triggered().clear();
  Restart("Lessons");
  tw.step();
  EXPECT_EQ(ProbeBlock::Triggered(), Events{"Next"}) << "the first unfinished block";
}

// Without the probe the lesson is the whole list. There are no earlier blocks to record and no
// next one to start, so the sale must also mark the tutorial as finished.
TEST_F(NumberedLessonsTest, APickUpLessonAloneRecordsWhatTheListHas) {
  Start(R"({"name": "Drops", "children": [)" + Drop("G0", 1) + "]}",
        R"({"name": "Lesson", "components": [)" + kPickUp + "]}", 2, false);
  PickUp(*this, 1);
  EXPECT_TRUE(Recorded("Lesson"));
  EXPECT_EQ(engine::prefs().getInt("TutorialFinished", 0), 1);
  EXPECT_TRUE(pondaro::TutorialManager::main->TutorialFinished());
}

TEST_F(NumberedLessonsTest, LosingFocusWhileTheWelcomeIsAwaitedTellsOfItsCloseOnce) {
  Start("", R"({"name": "Lesson", "components": [)" + kRepair + "]}");
  tw.run(0.15f);
  Choose("Hammer");
  Open("UpgradePopup");
  Click("UpgradePopup/Accept");
  Open("BFD");
  // Well short of the welcome's pause of about one and a half seconds, so focus is lost while the
  // lesson is still waiting.
  tw.run(0.2f);
  tw.focus(false);
  // The second loss must add nothing: the event is expected once in the list below.
  tw.focus(false);
  tw.focus(true);
  tw.step();
  const Events upgraded = {"RepairTool_10", "OpenedUpgradablePopup_11", "Upgrade_12",
                           "ClosedBFD_13"};
  EXPECT_EQ(game_test::AnalyticsEvents(), upgraded);
  EXPECT_TRUE(ProbeBlock::Triggered().empty()) << "the welcome is still shown";
  // The pause has to be over before the popup closes, so that the close is taken as the end of the
  // lesson.
  tw.run(1.6f);
  Close("BFD");
  Events closed = upgraded;
  // ClosedBFD_13 now stands in the list twice, once for the lost focus and once for the real
  // close.
  closed.push_back("ClosedBFD_13");
  EXPECT_EQ(game_test::AnalyticsEvents(), closed) << "the close tells of it again";
  EXPECT_EQ(ProbeBlock::Triggered(), Events{"Next"});
}

}  // namespace
