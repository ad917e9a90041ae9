/*
 * Plays the tutorial's seed lesson once with two offers in the store and once with none. The
 * fixture writes a scene with as many tiles as the test's parameter says, loads it and adds 10
 * coins; the test then acts as the player, pressing the selector, fading the store in and buying.
 * After an action the world is stepped so that the lesson can notice it. The result is read from
 * the hand, the analytics, the saved step and the probe block that comes next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeBlock.h"
#include "TutorialScene.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerTrigger.h"
#include "game/core/GameManager.h"
#include "game/core/ItemObj.h"
#include "game/persistence/UserManager.h"
#include "game/support/AnalyticsFile.h"
#include "game/support/GameContent.h"
#include "game/tutorial/HandMaskUI.h"
#include "game/tutorial/TutorialCanvas.h"
#include "game/tutorial/TutorialManager.h"

namespace {

using tutorial_test::ManagersJson;
using tutorial_test::OverlayJson;
using State = pondaro::GameManager::gamestate;
using tutorial_test::ProbeBlock;

// The seed lesson before a probe, the overlay, the seed selector and the seed store with
// `tiles` offers in its list.
std::string Scene(int tiles) {
  const std::string list = tutorial_test::StoreTilesJson(tiles);
  return R"({"kind": "Scene", "objects": [
  )" + ManagersJson() +
         R"(,
  )" + tutorial_test::TutorialJson(R"(
     {"name": "Seeds", "components": [{"type": "BuyingSeedsBlock2",
         "fields": {"nextBlock": "Tutorial/Water"}}]},
     {"name": "Water", "components": [{"type": "ProbeBlock"}]})") +
         "," + OverlayJson() + "," + tutorial_test::SeedSelectorJson() + R"(,
  {"name": "SeedStore", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}},
      {"type": "StoreDisplay", "fields": {"displayContainer": "SeedStore/List"}}],
   "children": [{"name": "List", "children": [)" +
         list + "]}]}]}";
}

class BuyingSeedsBlock2Test : public game_test::GameTest,
                              public ::testing::WithParamInterface<int> {
 protected:
  BuyingSeedsBlock2Test() {
    content.write("Items/Coins.json", R"({"kind": "ItemObj", "fields": {"id": 8}})");
    content.write("Scenes/Seeds.json", Scene(GetParam()));
    // The list of triggered probes is static and would carry over from an earlier test, so it is
    // emptied before the scene can trigger one.
    ProbeBlock::Triggered().clear();
    LoadScene("Seeds");
    // Needs the loaded scene, since UserManager::main comes from it. Starting from 10 coins makes
    // the lesson's gift visible as a difference.
    pondaro::UserManager::main->UpdateItem(pondaro::ItemObj::loadAsset("Items/Coins").get(), 10);
    tw.step();
  }
  std::string Hand() { return tutorial_test::ShownHand(world()); }
  void TapSelector() {
    world().find("Seed")->getComponent<engine::PointerTrigger>()->pointerDownEntries.raise();
    tw.step();
  }
  // Sets the fade by hand: 0.5 is a store on its way in, 1 a store fully open. The lesson tells
  // the two apart.
  void Opacity(float alpha) {
    world().find("SeedStore")->getComponent<engine::CanvasGroup>()->alpha = alpha;
    tw.step(2);
  }
};

// With offers the hand goes on to the first and its purchase ends the lesson; with an empty list
// the lesson stops at the open store.
TEST_P(BuyingSeedsBlock2Test, GrantsCoinsAndEndsWithTheFirstOffersPurchase) {
  const bool offers = GetParam() > 0;
  tw.run(0.55f);
  // 10 coins from the fixture and 5 from the lesson. The 8 is the id in Items/Coins.json.
  EXPECT_EQ(pondaro::UserManager::main->GetItem(8)->Amount(), 15);
  EXPECT_TRUE(Pref("UserData").find(R"("amount":15)") != std::string::npos) << "saved";
  EXPECT_EQ(Hand(), "Down 600,80 200x200");
  TapSelector();
  Opacity(0.5f);
  EXPECT_EQ(Hand(), "") << "the store opens";
  Opacity(1);
  EXPECT_EQ(Hand(), offers ? "Select 100,500 150x150" : "");
  if (offers) world().find("SeedStore/List/Tile0")->getComponent<engine::Button>()->click();
  tw.step();
  // Pressed once more after the purchase, to show that the selector still reports when the lesson
  // is over.
  TapSelector();
  std::vector<std::string> events = {"TapSeedsSelector"};
  if (offers) events.push_back("PurchasedSeed");
  events.push_back("TapSeedsSelector");
  EXPECT_EQ(game_test::AnalyticsEvents(), events) << "every press on the selector";
  EXPECT_EQ(ProbeBlock::Triggered(),
            offers ? std::vector<std::string>{"Water"} : std::vector<std::string>{});
  // Without an offer there is nothing to buy, so the step stays unrecorded and the probe isn't
  // started.
  EXPECT_EQ(engine::prefs().getInt("TutorialStep_Seeds", 0), offers ? 1 : 0);
  if (offers) {
    EXPECT_EQ(pondaro::GameManager::state, State::Play);
  }
}

INSTANTIATE_TEST_SUITE_P(Offers, BuyingSeedsBlock2Test, ::testing::Values(2, 0),
                         [](const auto& info) {
                           return info.param > 0 ? std::string("TwoOffers")
                                                 : std::string("EmptyList");
                         });

}  // namespace
