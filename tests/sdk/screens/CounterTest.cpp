/*
 * Checks how the number on a market button follows the balance, when coins fly and when the button
 * is visible at all. The fixture builds buttons by hand on a canvas, balances go in through the
 * static MarketButton::UpdateButtons and Update, and run() advances transitions and world
 * together. Button and transition state is static, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/LogCapture.h"
#include "ludex/MarketButton.h"
#include "sdk/screens/LudexTransition.h"
#include "sdk/screens/LudexUI.h"

namespace ludex {
namespace {

// A market button on a canvas, with its counter, marker and coin parent.
class CounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MarketButton::Reset();
    LudexTransition::Reset();
    MarketButton::active = true;
    canvas = world.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    canvas->addComponent<engine::RectTransform>();
  }
  // Runs before the fixture's members are destroyed, so the world and its buttons still exist
  // during the resets.
  void TearDown() override {
    MarketButton::Reset();
    LudexTransition::Reset();
    LudexUI::Reset();
  }

  // The object is created inactive and activated last, so that the button starts with its mode,
  // label, marker and coin parent in place.
  MarketButton* make(AutoUpdate mode, bool withCoinParent = true) {
    engine::GameObject* go = world.createObject("Market", &canvas->transform(), false);
    go->addComponent<engine::RectTransform>()->setSize({120, 60});
    go->transform().setPosition({400, 800, 0});
    engine::GameObject* label = world.createObject("Coins", &go->transform());
    label->addComponent<engine::RectTransform>();
    label->addComponent<engine::Text>();
    engine::GameObject* marker = world.createObject("Marker", &go->transform());
    auto* b = go->addComponent<MarketButton>();
    b->autoUpdate = mode;
    b->autoUpdateDelay = 0;
    b->coinsTextObject = label;
    b->notificationsObject = marker;
    if (withCoinParent) {
      engine::GameObject* group = world.createObject("CoinGroup", &canvas->transform());
      group->addComponent<engine::RectTransform>();
      b->coinsGroupObject = group;
    }
    go->setActive(true);
    return b;
  }
  // Needs a label object with a Text component, which make() provides; neither pointer is checked.
  static std::string shown(MarketButton* b) {
    return b->coinsTextObject->getComponent<engine::Text>()->text();
  }
  // Frames of the SDK's clock.
  void run(float seconds) {
    // Transitions advance before the world's frame in each step; run(0.75f) makes about 45 steps.
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      LudexTransition::Update(1.0f / 60);
      world.frame(1.0f / 60);
    }
  }

  engine::World world;
  engine::GameObject* canvas = nullptr;
};

TEST_F(CounterTest, IncreaseCountsUpWithFlyingCoins) {
  struct Case {
    int from, to;
    size_t coins;  // twice the increase below 9, else 10, one fewer created
  };
  // The increases of 3, 1 and 20 give 2*3-1 = 5, 2*1-1 = 1 and 10-1 = 9 coins.
  for (const Case c : {Case{100, 103, 5}, Case{100, 101, 1}, Case{100, 120, 9}}) {
    // Sets the starting balance before the button exists, so that the button shows it from the
    // beginning.
    MarketButton::UpdateButtons(static_cast<float>(c.from), true, true);
    MarketButton* b = make(AutoUpdate::ManualAnimated);
    EXPECT_EQ(shown(b), std::to_string(c.from));
    MarketButton::UpdateButtons(static_cast<float>(c.to), false);
    EXPECT_EQ(shown(b), std::to_string(c.from)) << "manual buttons wait for Update";
    MarketButton::Update(nullptr);
    EXPECT_EQ(b->CoinsInFlight(), c.coins) << c.from << " -> " << c.to;
    // The check in mid-count only holds the number within the range from start to target, both
    // included, so it does not depend on the exact curve.
    run(0.75f);
    const int halfway = std::stoi(shown(b));
    EXPECT_GT(halfway, c.from - 1);
    EXPECT_LT(halfway, c.to + 1);
    run(2.5f);
    EXPECT_EQ(shown(b), std::to_string(c.to));
    EXPECT_EQ(b->CoinsInFlight(), 0u) << "every coin landed and went";
    // Each pass needs a single button, and no transition of this one may carry over into the next
    // case.
    world.destroyImmediate(&b->gameObject());
    LudexTransition::Reset();
  }
}

// A drop does not wait: even the manual button, which holds back an increase until Update, shows
// 150 at once.
TEST_F(CounterTest, DecreaseIsImmediateWithoutCoinsWhateverTheMode) {
  MarketButton::UpdateButtons(200, true, true);
  MarketButton* manual = make(AutoUpdate::ManualAnimated);
  MarketButton* animated = make(AutoUpdate::AutomaticAnimated);
  // Lets anything begun at creation settle, so that coins counted below could only come from the
  // drop.
  run(2);
  MarketButton::UpdateButtons(150, true);
  EXPECT_EQ(shown(manual), "150");
  EXPECT_EQ(shown(animated), "150");
  EXPECT_EQ(manual->CoinsInFlight() + animated->CoinsInFlight(), 0u);
}

// The button hides its own object although make() activates it last, so SetActive has to reach
// inactive buttons too.
TEST_F(CounterTest, ButtonsHideUntilTheMarketplaceIsActive) {
  MarketButton::active = false;
  MarketButton* b = make(AutoUpdate::AutomaticAnimated);
  EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_FALSE(MarketButton::isEnabled());
  MarketButton::SetActive(true);
  EXPECT_TRUE(b->gameObject().activeSelf());
  EXPECT_TRUE(MarketButton::isEnabled());
}

// The button lowers its own mode and logs it. It stays automatic, but jumps to 42 without a frame
// being run.
TEST_F(CounterTest, MissingCoinParentMeansNoAnimation) {
  engine::LogCapture log;
  MarketButton* b = make(AutoUpdate::AutomaticAnimated, false);
  EXPECT_EQ(b->autoUpdate, AutoUpdate::AutomaticNoAnimation);
  EXPECT_TRUE(log.contains("has no coins group object"));
  MarketButton::UpdateButtons(42, true);
  EXPECT_EQ(shown(b), "42");
}

// With false as second argument UpdateButtons leaves the label alone, and Update, which sets off a
// manual button, must not move an automatic one: it still shows 0 after two seconds.
TEST_F(CounterTest, UpdateLeavesAutomaticButtonsAlone) {
  MarketButton* b = make(AutoUpdate::AutomaticAnimated);
  run(1);
  MarketButton::UpdateButtons(30, false);
  MarketButton::Update(nullptr);
  run(2);
  EXPECT_EQ(shown(b), "0");
  EXPECT_EQ(b->CoinsInFlight(), 0u);
}

}  // namespace
}  // namespace ludex
