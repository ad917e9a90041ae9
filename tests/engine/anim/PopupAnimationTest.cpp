/*
 * Plays the popup controller on a CanvasGroup in a test world and watches the group's alpha frame
 * by frame. The fixture builds the object and takes one step, then each test fires triggers and
 * lets opacities() step the world. Triggers take effect only through those steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/util/LogCapture.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// The sample popup controller on a real interface group, as the game's popups use it.
class PopupAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* popup = t.world().createObject("StorePopup");
    group = popup->addComponent<CanvasGroup>();
    group->alpha = 0;
    animator = popup->addComponent<Animator>();
    // If the controller can't be loaded, the fatal assertion below ends SetUp and the test body is
    // not run.
    animator->controller = AssetRef<AnimatorController>("Showcase/Animations/Popup");
    ASSERT_NE(animator->controller.get(), nullptr);
    t.step();
  }
  // Opacity after each frame over the given time.
  std::vector<float> opacities(float seconds) {
    std::vector<float> out;
    // The quotient is cut to a whole number and one is added, so the frames reach the end of the
    // given time and back() has an element to read.
    const int frames = static_cast<int>(seconds / testing_support::TestWorld::kFrameTime) + 1;
    for (int i = 0; i < frames; ++i) {
      t.step();
      out.push_back(group->alpha);
    }
    return out;
  }
  testing_support::TestWorld t;
  // As a member it already captures while SetUp loads the controller, so messages from that count
  // as well.
  LogCapture log;
  CanvasGroup* group = nullptr;
  Animator* animator = nullptr;
};

TEST_F(PopupAnimationTest, EnterEndsFullyOpaqueAndExitFullyTransparent) {
  EXPECT_EQ(animator->currentState(), "Hidden");
  EXPECT_EQ(group->alpha, 0.0f);

  animator->setTrigger("Enter");
  std::vector<float> in = opacities(0.5f);
  EXPECT_EQ(animator->currentState(), "Enter");
  EXPECT_EQ(in.back(), 1.0f);
  for (size_t i = 1; i < in.size(); ++i) EXPECT_GE(in[i], in[i - 1]);
  EXPECT_LT(in[2], 1.0f);  // it fades, it does not jump

  animator->setTrigger("Exit");
  std::vector<float> out = opacities(0.4f);
  EXPECT_EQ(animator->currentState(), "Exit");
  EXPECT_EQ(out.back(), 0.0f);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i], out[i - 1]);
  EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0u);
}

TEST_F(PopupAnimationTest, ExitRightAfterEnterStillEndsTransparent) {
  animator->setTrigger("Enter");
  // No frame runs between the two triggers, so both are pending at the next step.
  animator->setTrigger("Exit");
  opacities(0.6f);
  EXPECT_EQ(animator->currentState(), "Exit");
  EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(PopupAnimationTest, ReopeningReplaysEnterFromTransparent) {
  animator->setTrigger("Enter");
  opacities(0.5f);
  ASSERT_EQ(group->alpha, 1.0f);
  // A popup opens by switching its object off and on, then firing "Enter".
  group->gameObject().setActive(false);
  group->gameObject().setActive(true);
  animator->setTrigger("Enter");
  t.step();
  // The group was at 1 before reopening, so a low value after one frame shows that the fade began
  // anew.
  EXPECT_LT(group->alpha, 0.2f);
  opacities(0.5f);
  EXPECT_EQ(group->alpha, 1.0f);
}

}  // namespace
}  // namespace engine
