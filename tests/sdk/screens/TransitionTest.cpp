/*
 * Drives LudexTransition by hand: To starts a transition, Update advances it, and the results are
 * read from the object's components. To takes its delay and duration in milliseconds while Update
 * takes seconds, so Update(0.05f) covers half of a 100 ms transition. Running transitions sit in
 * one static list shared by the tests, which is why the fixture empties it after each one. A
 * finished transition stays listed until the update after its completion, so a check for an empty
 * list needs one more Update.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/LogCapture.h"
#include "sdk/screens/LudexTransition.h"
#include "sdk/screens/Transitionable.h"

namespace ludex {
namespace {

class TransitionTest : public ::testing::Test {
 protected:
  // Runs before the fixture's world is destroyed, so no transition is left pointing at an object
  // of a dead world when the next test updates.
  void TearDown() override { LudexTransition::Reset(); }

  engine::GameObject* animated(const std::string& name = "Animated") {
    engine::GameObject* go = world.createObject(name);
    go->addComponent<Transitionable>();
    return go;
  }

  engine::World world;
};

TEST_F(TransitionTest, ZeroTimeJumpsToTargetsOnFirstUpdateAfterDelay) {
  engine::GameObject* go = animated();
  int completed = 0;
  TransitionTargets to;
  to.alpha = 0.25f;
  to.x = 40;
  // A wrong object adds 100, so the check for 1 covers both the object passed and the number of
  // calls.
  to.onComplete = [&](engine::GameObject* o) { completed += o == go ? 1 : 100; };
  LudexTransition::To(go, 100, 0, to);
  LudexTransition::Update(0.05f);
  LudexTransition::Update(0.05f);  // the delay is used up; nothing moves in the same frame
  EXPECT_EQ(completed, 0);
  EXPECT_FLOAT_EQ(go->transform().position().x, 0);
  LudexTransition::Update(0.01f);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(go->getComponent<engine::CanvasGroup>()->alpha, 0.25f);
  EXPECT_FLOAT_EQ(go->transform().position().x, 40);
  LudexTransition::Update(0.01f);  // removed on the next update, without a second completion
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(LudexTransition::transitions().empty());
  EXPECT_TRUE(go->getComponent<Transitionable>()->transitions.empty());
}

TEST_F(TransitionTest, TextCountsWithRoundingToEven) {
  engine::GameObject* go = world.createObject("Counter");
  go->addComponent<engine::Text>()->setText("10");
  go->addComponent<Transitionable>();
  TransitionTargets to;
  to.text = "20";
  LudexTransition::To(go, 0, 1000, to);
  LudexTransition::Update(0.5f);
  EXPECT_EQ(go->getComponent<engine::Text>()->text(), "15");
  LudexTransition::Update(0.5f);
  EXPECT_EQ(go->getComponent<engine::Text>()->text(), "20");
  // 0 → 1 over 1 s at a quarter and at exactly half: 0.25 → 0, 0.5 → 0 (even), 0.75 → 1.
  LudexTransition::Update(0.01f);  // finishes at the target
  LudexTransition::Update(0.01f);  // and is removed
  EXPECT_TRUE(LudexTransition::transitions().empty());
  go->getComponent<engine::Text>()->setText("0");
  to.text = "1";
  LudexTransition::To(go, 0, 1000, to);
  LudexTransition::Update(0.5f);
  // Half of the way is exactly 0.5, which rounds to the even 0; rounding half up would already
  // show 1.
  EXPECT_EQ(go->getComponent<engine::Text>()->text(), "0");
  LudexTransition::Update(0.25f);
  EXPECT_EQ(go->getComponent<engine::Text>()->text(), "1");
}

TEST_F(TransitionTest, CancelledTransitionSetsNothingAndNeverCompletes) {
  engine::GameObject* go = animated();
  bool completed = false;
  TransitionTargets to;
  to.y = 100;
  to.onComplete = [&](engine::GameObject*) { completed = true; };
  auto t = LudexTransition::To(go, 0, 100, to);
  LudexTransition::Update(0.05f);
  // 50 of 100 ms puts y midway between 0 and 100. The measured value is kept so that the later
  // check compares with where the cancel stopped it, not with an ideal 50.
  const float halfway = go->transform().position().y;
  EXPECT_NEAR(halfway, 50, 1e-3f);
  LudexTransition::Cancel(go);
  LudexTransition::Update(1);
  LudexTransition::Update(1);
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(go->transform().position().y, halfway);
  EXPECT_TRUE(LudexTransition::transitions().empty());
}

TEST_F(TransitionTest, DestroyedTargetEndsItsTransitions) {
  engine::GameObject* go = animated();
  bool completed = false;
  TransitionTargets to;
  to.alpha = 0;
  to.onComplete = [&](engine::GameObject*) { completed = true; };
  LudexTransition::To(go, 0, 100, to);
  // From here on go dangles, so the rest looks only at the flag and the list.
  world.destroyImmediate(go);
  LudexTransition::Update(1);
  LudexTransition::Update(1);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(LudexTransition::transitions().empty());
}

TEST_F(TransitionTest, FollowedRectangleIsReachedWhileItMoves) {
  engine::GameObject* button = world.createObject("Button");
  auto* rect = button->addComponent<engine::RectTransform>();
  rect->pivot = {0, 0};  // the centre lies half a size up and right of the position
  rect->setSize({40, 20});
  button->transform().setPosition({100, 100, 0});
  engine::GameObject* coin = animated("Coin");
  TransitionTargets to;
  to.xTransform = rect;
  to.yTransform = rect;
  to.easing = LudexEasing::InOutBack;
  LudexTransition::To(coin, 0, 1000, to);
  LudexTransition::Update(0.5f);
  // Moved halfway through, so the target has to be read again while the transition runs: with
  // pivot 0 and size 40 by 20 the centre becomes 300 + 20 and -50 + 10. A target fixed at the
  // start would end at 120, 110.
  button->transform().setPosition({300, -50, 0});
  LudexTransition::Update(0.5f);
  LudexTransition::Update(0.1f);
  EXPECT_FLOAT_EQ(coin->transform().position().x, 320);
  EXPECT_FLOAT_EQ(coin->transform().position().y, -40);
}

TEST_F(TransitionTest, ObjectWithoutTransitionableIsRefused) {
  engine::LogCapture log;
  engine::GameObject* plain = world.createObject("Plain");
  EXPECT_EQ(LudexTransition::To(plain, 0, 300, {}), nullptr);
  EXPECT_TRUE(log.contains("[LudexTransition] Invalid object Plain"));
  EXPECT_TRUE(LudexTransition::transitions().empty());
}

TEST_F(TransitionTest, OpacityBeforeTheControlExistsBecomesTheStartingOpacity) {
  engine::GameObject* go = world.createObject("Late");
  auto* t = go->addComponent<Transitionable>();
  go->setActive(false);
  t->setAlpha(0);
  EXPECT_EQ(go->getComponent<engine::CanvasGroup>(), nullptr);
  // No group exists yet, so the opacity set above has to be held until now; Begin creates the
  // group with that value, and at 0 the group does not block raycasts either.
  t->Begin();
  ASSERT_NE(go->getComponent<engine::CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(go->getComponent<engine::CanvasGroup>()->alpha, 0);
  EXPECT_FALSE(go->getComponent<engine::CanvasGroup>()->blocksRaycasts);
}

}  // namespace
}  // namespace ludex
