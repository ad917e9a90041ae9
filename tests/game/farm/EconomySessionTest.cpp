#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/ExchangeObj.h"
#include "game/farm/ObjectPileUp.h"
#include "game/farm/UpgradableControl.h"
#include "game/persistence/UserManager.h"
#include "game/screens/LevelControl.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"
#include "game/screens/ToolSelector.h"
#include "game/support/GameContent.h"

namespace {

using pondaro::GameManager;

// A new farm of the shipped content, played headless: the farmer is put where the player would
// walk it. Harvested produce goes to the bin beside the farmhouse, the coins repair the farmhouse,
// the repair raises the level, and everything is there again after a restart.
class EconomySessionTest : public game_test::GameTest {
 protected:
  EconomySessionTest() {
    std::filesystem::copy(std::filesystem::path(PONDARO_SOURCE_DIR) / "assets", content.root(),
                          std::filesystem::copy_options::recursive);
    content.reopen();
  }
  ~EconomySessionTest() override {
    pondaro::ToolSelector::currentTool = nullptr;
    pondaro::LevelControl::level = 0;
  }

  void Begin() {
    engine::prefs().setInt("TutorialFinished", 1);
    engine::prefs().setString("UserData", R"({"itemsList":[{"name":"Coins","id":8,"amount":60,)"
                                          R"("isUnlock":true}],"currentCosmetics":[]})");
    LoadScene("Farm");
    tw.run(1);
  }
  pondaro::PlayerControl& Farmer() { return *GameManager::farmer.get(); }
  void Hold(int slot) {
    pondaro::ToolSelector& selector = *pondaro::ToolSelector::main;
    selector.SetTool(selector.tools[static_cast<size_t>(slot)].get());
    tw.step(2);
  }
  void WalkTo(engine::Vec3 at) {
    Farmer().transform().setPosition({at.x, at.y, 0});
    tw.run(0.6f);
  }
  template <class T>
  T& Named(const std::string& name) {
    for (T* c : world().findObjectsOfType<T>()) {
      if (c->name() == name) return *c;
    }
    ADD_FAILURE() << "no " << name;
    throw std::runtime_error(name);
  }
  int Coins() { return pondaro::UserManager::main->GetItemByName("Coins", false)->Amount(); }
  int Carried() { return Farmer().pile->PileCount(); }
};

TEST_F(EconomySessionTest, HarvestToCoinsToARepairedFarmhouseAndALevelThatSurviveARestart) {
  Begin();
  const int start = Coins();  // a first start after the tutorial brings its gift
  // The basket takes the carrot lying by the field.
  Hold(4);
  WalkTo({2.6f, -0.95f, 0});
  ASSERT_EQ(Carried(), 1);
  // The bin beside the farmhouse buys it at once.
  auto& bin = Named<pondaro::ExchangeObj>("Bin");
  WalkTo(bin.transform().position() + engine::Vec3(0, -0.3f, 0));
  EXPECT_EQ(Carried(), 0);
  const int earned = Coins() - start;
  EXPECT_GT(earned, 0);
  EXPECT_LE(earned, 5);
  // With the hammer, the farmhouse offers its repair; paying it spends 50 coins.
  auto& house = Named<pondaro::UpgradableControl>("FarmHouse");
  ASSERT_EQ(house.currentconfig, 0);
  Hold(6);
  WalkTo(house.transform().position() + engine::Vec3(0, -0.4f, 0));
  ASSERT_EQ(GameManager::upgrade.get(), &house);
  pondaro::PopupClass* popup = pondaro::MenuManager::GetMenu("UpgradePopup");
  ASSERT_NE(popup, nullptr);
  popup->gameObject()
      .transform()
      .find("Panel/AcceptButton")
      ->gameObject()
      .getComponent<engine::Button>()
      ->click();
  tw.run(0.5f);
  EXPECT_EQ(house.currentconfig, 1);
  EXPECT_EQ(Coins(), start + earned - 50);
  EXPECT_EQ(pondaro::LevelControl::level, 1);
  EXPECT_EQ(engine::prefs().getInt("UpgradeFarmHouse"), 1);
  // Level 1 brings wheat seeds, announced in the reward popup.
  EXPECT_TRUE(pondaro::UserManager::main->GetItemByName("Wheat", false)->IsUnlock());
  pondaro::PopupClass* reward = pondaro::MenuManager::GetMenu("BFD");
  ASSERT_NE(reward, nullptr);
  engine::Transform& panel = *reward->gameObject().transform().find("Panel");
  EXPECT_EQ(panel.find("Banner/TitleTxt")->gameObject().getComponent<engine::Text>()->text(),
            "New Veggies!");
  EXPECT_EQ(panel.find("Reward_Img")->gameObject().getComponent<engine::Image>()->sprite.path(),
            "Sprites/Farm/SeedWheat");

  Restart("Farm");
  tw.run(1);
  EXPECT_EQ(Coins(), start + earned - 50);
  EXPECT_EQ(pondaro::LevelControl::level, 1);
  EXPECT_EQ(engine::prefs().getInt("Level"), 1);
  EXPECT_EQ(Named<pondaro::UpgradableControl>("FarmHouse").currentconfig, 1);
  EXPECT_NE(File("FarmData").find(R"({"i":[0,0,1030,1,0,0],"f":[],"s":["FarmHouse"]})"),
            std::string::npos)
      << File("FarmData");
  EXPECT_TRUE(pondaro::UserManager::main->GetItemByName("Wheat", false)->IsUnlock());
}

}  // namespace
