// The automatic tool picker of the shipped farm, played by pointer taps: the tool chosen at the
// touch is the one the farmer acts with after the finger lifts, the pile keeps its basket, and a
// tap on the tool selector is left to the selector.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/AutoToolsManager.h"
#include "game/farm/CropControl.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/ObjectPileUp.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/InventoryManager.h"
#include "game/screens/SeedSelector.h"
#include "game/screens/ToolSelector.h"
#include "game/support/GameContent.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using pondaro::AutoToolsManager;
using pondaro::CropControl;
using pondaro::GameManager;
using pondaro::ToolSelector;

// An open patch of the farm west of the field, and the cell the plots go to.
constexpr engine::Vec2 kCell{-6, 0};
constexpr engine::Vec2 kOnCell{-5.63f, 0.37f};
// A point of the farm that no button covers, and the tool selector's button (screen pixels from
// the bottom-left corner).
constexpr engine::Vec2 kFarmPoint{270, 650};
constexpr engine::Vec2 kSelectorButton{445, 100};

class AutoToolsFarmTest : public game_test::GameTest {
 protected:
  AutoToolsFarmTest() { content.copyShipped(); }
  ~AutoToolsFarmTest() override {
    ToolSelector::currentTool = nullptr;
    engine::InputEvents::clear();
  }

  // A new run on a new farm each time: what a case planted is not loaded into the next.
  void Begin() {
    tw.restart();
    content.reopen();
    ResetStatics();
    engine::Input::reset();
    engine::InputEvents::clear();
    world().addSystem(std::make_shared<engine::InputSystem>());
    world().addSystem(std::make_shared<engine::UiSystem>());
    engine::files().remove("FarmData");
    engine::prefs().deleteAll();
    engine::prefs().setInt("TutorialFinished", 1);
    engine::prefs().setInt("RateUsCheck", 1);
    engine::prefs().setString("UserData", R"({"itemsList":[{"name":"Carrot","id":2,"amount":3,)"
                                          R"("isUnlock":true}],"currentCosmetics":[]})");
    LoadScene("Farm");
    tw.run(1);
  }
  pondaro::PlayerControl& Farmer() { return *GameManager::farmer.get(); }
  pondaro::ObjectPileUp& Carried() { return *Farmer().pile.get(); }
  std::string Held() const {
    return ToolSelector::currentTool ? ToolSelector::currentTool->name() : "none";
  }
  void Tap(engine::Vec2 at) {
    engine::InputEvents::pointerDown(at);
    tw.step(3);
    pressed_ = Held();
    engine::InputEvents::pointerUp(at);
    tw.step();
  }
  pondaro::DropItemControl* Drop(const std::string& item, engine::Vec2 at) {
    pondaro::DropItemControl* drop = pondaro::DropItemControl::SpawnDrop(
        pondaro::InventoryManager::ReturnItem(item, false), "DropItem", nullptr, {at.x, at.y, 0});
    tw.step();
    return drop;
  }
  void CarryACarrot() {
    ToolSelector::main->SetTool(ToolSelector::main->tools[4].get());
    tw.step();
    pondaro::DropItemControl* carrot = Drop("Carrot", {12, -6});
    carrot->type = pondaro::DropItemControl::types::pickup;
    Carried().PileUp(carrot);
    tw.step();
  }
  CropControl* Plot(CropControl::states state) {
    GameManager& game = *GameManager::main;
    engine::GameObject* made = game.SpawnObj(
        game.GetSpawn("Crop"), pondaro::FarmManager::main->spawnField(), {kCell.x, kCell.y, 0});
    auto* plot = made->getComponent<CropControl>();
    tw.step();
    plot->state = state;
    if (state == CropControl::states::crop) plot->cropId = 1;
    return plot;
  }

  std::string pressed_;
};

TEST_F(AutoToolsFarmTest, TheFarmPicksTheToolForTheNearestObjectAndActsWithItAfterTheRelease) {
  using S = CropControl::states;
  struct Case {
    const char* what;
    S plot;  // non: no plot
    bool drop;
    bool carrying;
    const char* pressed;  // the tool while the finger is down
    S after;              // the plot after the tap's action
    const char* settled;  // the tool once the action is done
  };
  const Case cases[] = {
      {"dry plot", S::crop, false, false, "WateringCan", S::damp, "Hand"},
      {"dry plot, carrying", S::crop, false, true, "Basket", S::crop, "Basket"},
      {"plowed plot", S::plow, false, false, "Seeder", S::crop, "Hand"},
      {"plowed plot, carrying", S::plow, false, true, "Basket", S::plow, "Basket"},
      {"grass", S::grass, false, false, "Sickle", S::plow, "Hand"},
      {"drop", S::non, true, false, "Basket", S::non, "Basket"},
      {"nothing", S::non, false, false, "Hand", S::non, "Hand"},
      {"nothing, carrying", S::non, false, true, "Basket", S::non, "Basket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_EQ(AutoToolsManager::main->AutotoolsType(), AutoToolsManager::Autotools::UpDownEvent);
    ASSERT_EQ(Held(), "Hand");
    if (c.carrying) CarryACarrot();
    Farmer().PlaceAt(kOnCell);
    tw.step();
    CropControl* plot = c.plot != S::non ? Plot(c.plot) : nullptr;
    if (c.drop) Drop("Carrot", {kOnCell.x + 0.6f, kOnCell.y});
    if (c.plot == S::plow) {
      ASSERT_GT(pondaro::SeedSelector::main->seedAmount, 0);
    }
    const int carried = Carried().PileCount();

    Tap(kFarmPoint);
    EXPECT_EQ(pressed_, c.pressed);
    tw.run(1.5f);
    EXPECT_EQ(Held(), c.settled);
    if (plot != nullptr) {
      const S after = plot->state == S::harvest ? S::damp : plot->state;  // watering may ripen
      EXPECT_EQ(static_cast<int>(after), static_cast<int>(c.after));
    }
    if (c.carrying) {
      EXPECT_GE(Carried().PileCount(), carried) << "the pile stays";
    }
  }
}

TEST_F(AutoToolsFarmTest, ATapOnTheToolSelectorIsLeftToTheSelector) {
  Begin();
  Farmer().PlaceAt(kOnCell);
  tw.step();
  for (const char* next : {"Sickle", "Seeder", "WateringCan", "Basket", "Hoe"}) {
    Tap(kSelectorButton);
    tw.run(0.2f);
    EXPECT_EQ(Held(), next);
  }
}

// The lessons teach the tool buttons: while one runs, a touch of the farm leaves the tool alone.
TEST_F(AutoToolsFarmTest, WhileALessonRunsTheToolButtonsAloneChooseTheTool) {
  Begin();
  Farmer().PlaceAt(kOnCell);
  tw.step();
  CropControl* plot = Plot(CropControl::states::grass);
  pondaro::TutorialManager::main->tutorialFinished = false;
  Tap(kFarmPoint);
  EXPECT_EQ(pressed_, "Hand");
  tw.run(1.5f);
  EXPECT_EQ(Held(), "Hand");

  pondaro::TutorialManager::main->tutorialFinished = true;
  plot->state = CropControl::states::grass;  // the hand may have pulled it
  Tap(kFarmPoint);
  EXPECT_EQ(pressed_, "Sickle");
}

}  // namespace
