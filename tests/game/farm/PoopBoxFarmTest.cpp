// The poop box of the shipped farm: its intake takes the farmer's droppings and turns them into
// fertiliser charges, and the farm keeps the box as one record across a kill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerControl.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/ExchangePoopBox.h"
#include "game/farm/ObjectPileUp.h"
#include "game/farm/PoopBoxControl.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/StoreDataManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/ToolSelector.h"
#include "game/support/GameContent.h"

namespace {

using pondaro::GameManager;
using pondaro::PoopBoxControl;

class PoopBoxFarmTest : public game_test::GameTest {
 protected:
  PoopBoxFarmTest() {
    content.copyShipped();
    engine::prefs().setInt("TutorialFinished", 1);
  }
  ~PoopBoxFarmTest() override { pondaro::ToolSelector::currentTool = nullptr; }

  void Begin() {
    LoadScene("Farm");
    tw.run(1);
  }
  // A kill: nothing more is written, then the game starts again on the same files.
  void Kill() {
    tw.restart();
    content.reopen();
    ResetStatics();
    Begin();
  }
  pondaro::PlayerControl& Farmer() { return *GameManager::farmer.get(); }
  pondaro::ObjectPileUp& Carried() { return *Farmer().pile.get(); }
  std::vector<PoopBoxControl*> Boxes() { return world().findObjectsOfType<PoopBoxControl>(); }
  // The farmer takes the basket and carries drops of the named items, away from everything.
  void Carry(const std::vector<std::string>& items) {
    pondaro::ToolSelector& selector = *pondaro::ToolSelector::main;
    selector.SetTool(selector.tools[4].get());
    Farmer().transform().setPosition({12, -6, 0});
    tw.step(2);
    for (const std::string& name : items) {
      pondaro::ItemObj* item = pondaro::InventoryManager::ReturnItem(name, false);
      pondaro::DropItemControl* drop = pondaro::DropItemControl::SpawnDrop(
          item, name == "Poop" ? "Poop" : "DropItem", nullptr, {12, -6.5f, 0});
      ASSERT_NE(drop, nullptr) << name;
      tw.step();
      drop->type = pondaro::DropItemControl::types::pickup;
      Carried().PileUp(drop);
    }
    tw.step();
  }
  // The farmer stands at the box's intake, then walks off.
  void Visit(const PoopBoxControl& box) {
    const engine::Vec3 at = box.transform().position();
    Farmer().transform().setPosition({at.x + 0.5f, at.y - 0.3f, 0});
    tw.run(0.5f);
    Farmer().transform().setPosition({12, -6, 0});
    tw.run(2);
  }
  int Coins() { return pondaro::UserManager::main->GetItemByName("Coins", false)->Amount(); }
  // The records of the farm file that name the box's template.
  std::vector<pondaro::StoreDataClass> SavedBoxes() {
    std::vector<pondaro::StoreDataClass> boxes;
    // One document per holder, each ended by "//".
    std::string text = File("FarmData");
    for (size_t end = text.find("//"); end != std::string::npos; end = text.find("//")) {
      const auto parsed = pondaro::StoreDataManager::ParseDocument(text.substr(0, end), nullptr);
      text.erase(0, end + 2);
      if (!parsed) continue;
      for (const auto& record : parsed->datas) {
        if (!record.s.empty() && record.s[0] == "PoopBox") boxes.push_back(record);
      }
    }
    return boxes;
  }
};

TEST_F(PoopBoxFarmTest, TheBoxTakesDroppingsOnlyAndIsSavedAsOneRecordThatStillWorksAfterAKill) {
  Begin();
  ASSERT_EQ(Boxes().size(), 1u);
  PoopBoxControl* box = Boxes()[0];
  auto* intake = box->getComponent<pondaro::ExchangePoopBox>();
  ASSERT_NE(intake, nullptr) << "the placed box has an intake";
  EXPECT_EQ(intake->itemMin, box->exchangeRequired);
  const int coins = Coins();
  const int charges = box->amount;

  Carry({"Carrot", "Poop", "Poop", "Poop"});
  Visit(*box);
  EXPECT_EQ(box->amount, charges + box->exchangeReward);
  EXPECT_EQ(box->count, 0);
  ASSERT_EQ(Carried().PileCount(), 1) << "the carrot is refused";
  EXPECT_EQ(Carried().ReturnPile()[0]->id,
            pondaro::InventoryManager::ReturnItem("Carrot", false)->id);
  EXPECT_EQ(intake->pile->PileCount(), 0);
  EXPECT_EQ(Coins(), coins) << "droppings pay no coins";

  pondaro::EventManager::main->SaveData();
  const auto saved = SavedBoxes();
  ASSERT_EQ(saved.size(), 1u) << File("FarmData");
  // value, x, y, charges, side, mirroring last
  ASSERT_EQ(saved[0].i.size(), 6u);
  EXPECT_EQ(saved[0].i[3], box->amount);
  const int kept = box->amount;

  Kill();
  ASSERT_EQ(Boxes().size(), 1u) << "one box comes back";
  box = Boxes()[0];
  EXPECT_EQ(box->amount, kept);
  Carry({"Poop", "Poop", "Poop"});
  Visit(*box);
  EXPECT_EQ(box->amount, kept + box->exchangeReward);
  for (pondaro::DropItemControl* left : Carried().ReturnPile())
    EXPECT_NE(left->id, 9) << left->name();
  pondaro::EventManager::main->SaveData();
  EXPECT_EQ(SavedBoxes().size(), 1u) << File("FarmData");
}

}  // namespace
