/*
 * Checks the choice of tools, their wear and the free repair that falls due after a countdown.
 * Build starts a selector on three tools; the tests then choose tools, wear them down with Decay
 * and let time pass. The chosen tool is static, the strength lives in the shared tool assets and
 * the can's strength is also kept as an item amount, so several tests check more than one of
 * these.
 */
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/time/DateTime.h"
#include "engine/util/LogCapture.h"
#include "game/core/EventManager.h"
#include "game/persistence/TimeManager.h"
#include "game/screens/ToolButton.h"
#include "game/screens/ToolSelector.h"

namespace {

using engine::TimeSpan;
using pondaro::ToolSelector;
using screens_test::ScreensTest;

class ToolSelectorTest : public ScreensTest {
 protected:
  // The current tool is static and would outlive the world of this test, leaving the next test
  // with a pointer to a tool that is gone.
  ~ToolSelectorTest() override { ToolSelector::currentTool = nullptr; }

  ToolSelector& Build() {
    Start();
    engine::GameObject* go = world().createObject("ToolSelector", nullptr, false);
    selector = go->addComponent<ToolSelector>();
    // The order matters: the first tool is current at start, and NextTool follows this list.
    selector->tools = {engine::AssetRef<pondaro::ToolClass>("Tools/Hand"),
                       engine::AssetRef<pondaro::ToolClass>("Tools/Can"),
                       engine::AssetRef<pondaro::ToolClass>("Tools/Hoe")};
    selector->toolIcon = NewImage("Icon");
    selector->toolFill = NewImage("Fill");
    selector->toolNameTxt = NewLabel("Name");
    selector->adObj = world().createObject("Ad");
    go->setActive(true);
    tw.step();
    return *selector;
  }
  std::string Label() const { return selector->toolNameTxt->text(); }
  bool AdShown() const { return selector->adObj->activeSelf(); }
  // Zero stands for no stored repair, a value that no expected moment equals.
  int64_t StoredRepair() const { return pondaro::TimeManager::StoredMoment("Tools").value_or(0); }

  ToolSelector* selector = nullptr;
};

TEST_F(ToolSelectorTest, StartsWithTheFirstToolAndATapCyclesThroughTheList) {
  ToolSelector& s = Build();
  EXPECT_EQ(ToolSelector::currentTool, &Tool("Hand"));
  EXPECT_EQ(Label(), "Hand");
  EXPECT_EQ(s.toolIcon->sprite.path(), "Icons/Hand");  // no item: the tool's own sprite
  s.NextTool();
  EXPECT_EQ(ToolSelector::currentTool, &Tool("Can"));
  EXPECT_EQ(Label(), "Can");
  EXPECT_EQ(s.toolIcon->sprite.path(), "Icons/Can");  // the item's icon
  EXPECT_EQ(s.toolFill->sprite.path(), "Icons/Can");
  s.NextTool();
  s.NextTool();  // past the last: back to the first
  EXPECT_EQ(ToolSelector::currentTool, &Tool("Hand"));
  engine::LogCapture log;
  auto* buttonComponent = world().createObject("HoeButton")->addComponent<pondaro::ToolButton>();
  buttonComponent->tool = engine::AssetRef<pondaro::ToolClass>("Tools/Hoe");
  // Set by hand so that the fill is known: 30 of a top strength of 40 gives 0.75.
  Tool("Hoe").strength = 30;
  buttonComponent->SetTool();
  EXPECT_TRUE(log.contains("toolSet: Hoe"));
  EXPECT_EQ(ToolSelector::currentTool, &Tool("Hoe"));
  EXPECT_FLOAT_EQ(s.toolIcon->fillAmount, 30.0f / 40.0f);
}

TEST_F(ToolSelectorTest, AWateringCanAtHalfItsStrengthOrLessOffersFertiliserForAnAd) {
  Start();
  engine::GameObject* offer = Popup("Poop_Ad");
  ToolSelector& s = Build();
  // 51 has to come before 50, because nothing closes the offer between the two rounds.
  for (float strength : {51.0f, 50.0f}) {
    Tool("Can").strength = strength;
    s.SetTool(&Tool("Can"));
    EXPECT_EQ(offer->activeSelf(), strength <= 50) << strength;
  }
}

TEST_F(ToolSelectorTest, ABreakageShowsTheCountdownInsteadOfTheName) {
  ToolSelector& s = Build();
  // Until the free repair that the start stored, a choice restarts the countdown from there.
  s.SetTool(&Tool("Can"));
  EXPECT_EQ(Label(), "Can");
  EXPECT_TRUE(s.isInvoking("TimeCounter"));
  // Far more wear than the can has strength; the strength stops at 0 instead of going negative.
  Tool("Can").Decay(-1000);
  EXPECT_TRUE(AdShown());
  EXPECT_EQ(Label(), "29:58");  // 30 minutes, one tick at the choice and one at the breakage
  tw.run(3.0f);
  EXPECT_EQ(Label(), "29:55");
  EXPECT_FLOAT_EQ(s.toolIcon->fillAmount, 0);
  // Another tool keeps its name while the countdown goes on.
  s.SetTool(&Tool("Hand"));
  EXPECT_EQ(Label(), "Hand");
  EXPECT_FALSE(AdShown());
}

TEST_F(ToolSelectorTest, ABreakageWithNoCountdownRunningStartsOneOfThirtyMinutes) {
  ToolSelector& s = Build();
  // Removes the countdown that the start set going. Choosing a tool that is not broken must not
  // start a new one.
  s.time = TimeSpan::zero();
  s.cancelInvoke();
  s.SetTool(&Tool("Can"));
  EXPECT_FALSE(s.isInvoking("TimeCounter"));
  Tool("Can").Decay(-1000);
  // The first tick comes at once, so 30:00 already reads 29:59.
  EXPECT_EQ(Label(), "29:59");
  EXPECT_TRUE(s.isInvoking("TimeCounter"));
}

TEST_F(ToolSelectorTest, TheCountdownShowsMinutesAndSecondsOfTheHourOnly) {
  ToolSelector& s = Build();
  // The label shows the time only for a broken tool, so the can needs strength 0 here.
  Tool("Can").strength = 0;
  s.SetTool(&Tool("Can"));
  // One hour, 5 minutes and 4 seconds: the hour is dropped and 05:04 remains.
  s.time = TimeSpan::fromParts(0, 1, 5, 4);
  s.SetTimeTxt();
  EXPECT_EQ(Label(), "05:04");
  s.time = TimeSpan::fromMinutes(30);
  s.SetTimeTxt();
  EXPECT_EQ(Label(), "30:00");
}

TEST_F(ToolSelectorTest, WhenTheCountdownEndsEveryToolIsRepairedAndTheNextRepairIsStored) {
  ToolSelector& s = Build();
  Tool("Can").strength = 0;
  Tool("Hoe").strength = 3;
  // Two seconds end well within the run of 3.5, and the repair covers the hoe too, though the can
  // is the chosen tool.
  s.time = TimeSpan::fromSeconds(2);
  s.SetTool(&Tool("Can"));
  tw.run(3.5f);
  EXPECT_EQ(Tool("Can").strength, 100);
  EXPECT_EQ(Tool("Hoe").strength, 40);
  EXPECT_EQ(Item("CanItem").amount, 100);
  EXPECT_EQ(s.time, TimeSpan::zero());
  EXPECT_EQ(StoredRepair(), (engine::DateTime::now() + TimeSpan::fromMinutes(30)).ticks());
  EXPECT_EQ(Label(), "Can");
  tw.run(2.0f);
  EXPECT_FALSE(s.isInvoking("TimeCounter"));
}

TEST_F(ToolSelectorTest, TheRepairAdMendsTheCurrentToolAndItsStoredStrength) {
  ToolSelector& s = Build();
  s.SetTool(&Tool("Can"));
  Tool("Can").Decay(-1000);
  ASSERT_EQ(Item("CanItem").amount, 0);
  s.RepairTool();
  EXPECT_EQ(Tool("Can").strength, 100);
  // Otherwise the next start would restore the broken strength from the inventory file.
  EXPECT_EQ(Item("CanItem").amount, 100);
  EXPECT_FALSE(AdShown());
  EXPECT_FLOAT_EQ(s.toolIcon->fillAmount, 1);
  // The countdown keeps running.
  EXPECT_TRUE(s.isInvoking("TimeCounter"));
}

TEST_F(ToolSelectorTest, AtStartStrengthComesFromTheInventoryUntilTheRepairDateHasPassed) {
  Start();
  // The repair is due in 10 minutes, so the start must take the 42 from the item instead of
  // repairing the can.
  pondaro::TimeManager::SetDate("Tools", 0, 10);
  Item("CanItem").amount = 42;
  Build();
  EXPECT_EQ(Tool("Can").strength, 42);
  EXPECT_EQ(selector->time.minutes(), 10);

  tw.advanceClock(TimeSpan::fromMinutes(11));
  // The old selector goes before the new one is built, so only one reacts to events. Start does
  // nothing in this second Build, and the stored date is kept; 11 minutes have passed its 10.
  world().destroy(&selector->gameObject());
  tw.step();
  Build();
  EXPECT_EQ(Tool("Can").strength, 100);
  EXPECT_EQ(StoredRepair(), (engine::DateTime::now() + TimeSpan::fromMinutes(30)).ticks());
  Tool("Can").strength = 5;
  pondaro::EventManager::main->ReloadData();
  EXPECT_EQ(Tool("Can").strength, 100);
}

TEST_F(ToolSelectorTest, ACountdownThatEndsAtABreakageRepairsOnceAndLeavesFreshWear) {
  ToolSelector& s = Build();
  s.SetTool(&Tool("Can"));
  // A negative time means that the repair is overdue, so the breakage itself has to trigger it.
  s.time = -TimeSpan::fromSeconds(1);  // the free repair fell due during play
  Tool("Can").Decay(-1000);
  EXPECT_EQ(Tool("Can").strength, 100) << "repaired at the breakage";
  EXPECT_FALSE(s.isInvoking("TimeCounter"));
  // Wear after the repair leaves 100 - 10 = 90. A tick still pending would repair again within the
  // 2.5 seconds and show 100.
  Tool("Can").Decay(-10);
  tw.run(2.5f);
  EXPECT_EQ(Tool("Can").strength, 90) << "no second repair a second later";
}

}  // namespace
