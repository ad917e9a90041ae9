/*
 * Plays out a duck's meal with the shipped prefabs, once from a loose drop and once from a growing
 * crop. The fixture copies the assets into the test's own content folder and adds a small scene
 * with the managers and one spawn field. Objects are then spawned under that field, and running
 * frames lets contact trigger the eating, which shows in the duck's growth and in what becomes of
 * the food.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/farm/CropControl.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/MobObj.h"
#include "game/persistence/InventoryManager.h"
#include "game/support/GameContent.h"

namespace {

using pondaro::CropControl;
using pondaro::DropItemControl;
using pondaro::MobObj;

// The shipped duck, drops and plots in a small pen: the managers and a spawn field.
class DuckFarmTest : public game_test::GameTest {
 protected:
  DuckFarmTest() {
    // Working on a copy lets the pen scene be added without touching the shipped folder. The
    // library is reopened after the copy so that it reads the new files.
    std::filesystem::copy(std::filesystem::path(PONDARO_SOURCE_DIR) / "assets", content.root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    content.reopen();
    content.write("Scenes/Pen.json", R"({"kind": "Scene", "objects": [
      {"name": "Managers", "components": [{"type": "EventManager"},
          {"type": "GameManager", "fields": {"newMinutes": 30}}, {"type": "TimeManager"},
          {"type": "UserManager"}, {"type": "InventoryManager",
              "fields": {"inventoryList": "Items/InventoryList"}},
          {"type": "AudioPlayer"}, {"type": "ParticleManager"}]},
      {"name": "FarmData", "components": [{"type": "FarmManager",
          "fields": {"objDatas": ["FarmData/Field"], "StoreField": "FarmData/Field"}}],
       "children": [{"name": "Field", "components": [{"type": "StoreObjControl",
          "fields": {"type": "Spawn"}}]}]}]})");
    LoadScene("Pen");
    tw.step(2);
  }

  engine::Transform& Field() { return world().find("FarmData/Field")->transform(); }
  MobObj& Duck(engine::Vec3 at) {
    pondaro::GameManager& game = *pondaro::GameManager::main;
    // The duck is given two frames before it is returned, so tests receive one that is already
    // running.
    MobObj& duck = *game.SpawnObj(game.GetSpawn("Duck"), &Field(), at)->getComponent<MobObj>();
    tw.step(2);
    return duck;
  }
  pondaro::ItemObj* Item(const char* name) {
    return pondaro::InventoryManager::ReturnItem(name, false);
  }
  int Products() {
    int n = 0;
    for (engine::Transform* t : Field().children()) {
      const auto* drop = t->gameObject().getComponent<DropItemControl>();
      // The condition adds 0 or 1. Inactive drops are left out, and so are carrots, which are the
      // food; what remains is what the duck produced.
      n += drop != nullptr && t->gameObject().activeSelf() && drop->id != Item("Carrot")->id;
    }
    return n;
  }
};

TEST_F(DuckFarmTest, AHungryDuckEatsTheDropThatTouchesItAndLeavesAProduct) {
  MobObj& duck = Duck({0, 0, 0});
  ASSERT_EQ(duck.state, MobObj::mobStates::Idle);
  // The test depends on this duck wanting a carrot, so a different wish stops it here instead of
  // failing later as a missed meal.
  ASSERT_EQ(duck.getItem(), Item("Carrot"));
  DropItemControl* carrot =
      DropItemControl::SpawnDrop(Item("Carrot"), "DropItem", &Field(), {-0.1f, 0.2f, 0});
  ASSERT_NE(carrot, nullptr);
  tw.step(5);
  EXPECT_GE(duck.growthNow, 1) << "one bite";
  EXPECT_FALSE(carrot->gameObject().activeSelf()) << "the eaten drop is switched off";
  // The eaten carrot is not destroyed but waits in the idle list, so the next drop of this
  // template would reuse it.
  EXPECT_EQ(DropItemControl::IdleDrop("DropItem"), carrot);
  // The product does not appear with the bite, so the test gives it just over a second.
  tw.run(1.1f);
  EXPECT_EQ(Products(), 1) << "an egg or a dropping";
}

TEST_F(DuckFarmTest, AHungryDuckEatsAGrowingCropItWalksOver) {
  pondaro::GameManager& game = *pondaro::GameManager::main;
  CropControl& plot =
      *game.SpawnObj(game.GetSpawn("Crop"), &Field(), {3, 3, 0})->getComponent<CropControl>();
  // The plot is turned into a growing crop by hand before the duck exists, so the duck meets food
  // on its first contact.
  plot.state = CropControl::states::crop;
  plot.cropId = 1;
  tw.step();
  // A duck at 3.4 stands within the plot placed at 3, so it touches the crop without having to
  // walk.
  MobObj& duck = Duck({3.4f, 3.4f, 0});
  tw.step(3);
  EXPECT_GE(duck.growthNow, 1) << "one bite";
  EXPECT_EQ(plot.state, CropControl::states::plow) << "the eaten crop leaves plowed soil";
}

}  // namespace
