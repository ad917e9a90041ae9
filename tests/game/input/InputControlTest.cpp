/*
 * Drives touch and keyboard input through queued platform events and compares the hub events that
 * come out with expected ones. A table of gestures pins the time and distance limits between tap,
 * long press and swipe; the other tests cover keys, two fingers, menus, interface elements, direct
 * pointer notifications and text fields. Queued events take effect when a frame is stepped, so a
 * test queues, steps, and then reads the recorder or the static state of InputControl.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InputTestWorld.h"
#include "engine/math/Vec2.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/LogCapture.h"
#include "game/core/InputUIArea.h"

namespace {

using engine::Vec2;
using input_test::InputTest;
using pondaro::GameManager;
using pondaro::InputControl;

// One gesture: what the finger does, then how long it stays like that.
struct Step {
  // PressAndRelease queues both events with no frame between them, so the input meets the whole
  // touch within a single frame.
  enum Kind { Press, Move, Release, PressAndRelease } kind;
  Vec2 at;
  float seconds = 0;
};

struct Gesture {
  const char* name;
  std::vector<Step> steps;
  const char* events;  // runs of the same event written once
};

class GestureTest : public InputTest, public ::testing::WithParamInterface<Gesture> {
 protected:
  void Play(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      switch (s.kind) {
        case Step::Press:
          Press(s.at);
          break;
        case Step::Move:
          MoveTo(s.at);
          break;
        case Step::Release:
          Release(s.at);
          break;
        case Step::PressAndRelease:
          Press(s.at);
          Release(s.at);
          break;
      }
      // Steps at least one frame even for 0 seconds, so each queued event is handled before the
      // next step queues its own.
      Hold(s.seconds);
    }
  }
};

const Vec2 kAt{200, 300};

TEST_P(GestureTest, RaisesTheEventsOfItsThresholds) {
  Play(GetParam().steps);
  EXPECT_EQ(recorder->Compressed(), GetParam().events);
  // Whatever the gesture, it ends idle.
  EXPECT_EQ(InputControl::inputHold, 0);
  // Hold time and start are static, so anything left here would leak into the next press.
  EXPECT_EQ(InputControl::swipeStart, engine::Vec3());
}

// The rows bracket each limit from both sides. A still touch taps after 0.15 s, does nothing more
// at 0.5 s and is a long press at 1 s. Half a pixel of movement keeps the tap and one pixel loses
// it; 49 pixels stay a hold and 50 swipe. At 59 pixels a long press still counts beside the swipe,
// at 80 it does not. The gesture names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, GestureTest,
    ::testing::Values(Gesture{"QuickStillTapIsATap",
                              {{Step::Press, kAt, 0.15f}, {Step::Release, kAt, 0}},
                              "Down Hold Tap Up"},
                      Gesture{"PressAndReleaseInOneFrameIsATap",
                              {{Step::PressAndRelease, kAt, 0}},
                              "Down Tap Up"},
                      Gesture{"StillHoldOfASecondIsALongPress",
                              {{Step::Press, kAt, 1.0f}, {Step::Release, kAt, 0}},
                              "Down Hold HoldUp Up"},
                      Gesture{"StillHoldOfHalfASecondIsNeither",
                              {{Step::Press, kAt, 0.5f}, {Step::Release, kAt, 0}},
                              "Down Hold Up"},
                      Gesture{"TapThatCreptHalfAPixelIsATap",
                              {{Step::Press, kAt, 0.05f},
                               {Step::Move, kAt + Vec2{0.5f, 0}, 0.05f},
                               {Step::Release, kAt + Vec2{0.5f, 0}, 0}},
                              "Down Hold Tap Up"},
                      Gesture{"TapThatMovedOnePixelIsNot",
                              {{Step::Press, kAt, 0.05f},
                               {Step::Move, kAt + Vec2{1, 0}, 0.05f},
                               {Step::Release, kAt + Vec2{1, 0}, 0}},
                              "Down Hold Up"},
                      Gesture{"HoldMoved49PixelsStaysAHold",
                              {{Step::Press, kAt, 0.1f},
                               {Step::Move, kAt + Vec2{0, 49}, 1.0f},
                               {Step::Release, kAt + Vec2{0, 49}, 0}},
                              "Down Hold HoldUp Up"},
                      Gesture{"HoldMoved50PixelsSwipes",
                              {{Step::Press, kAt, 0.1f},
                               {Step::Move, kAt + Vec2{50, 0}, 0.3f},
                               {Step::Release, kAt + Vec2{50, 0}, 0}},
                              "Down Hold HoldSwipe Up"},
                      Gesture{"LongPressWithin59PixelsStillCounts",
                              {{Step::Press, kAt, 0.1f},
                               {Step::Move, kAt + Vec2{59, 0}, 1.0f},
                               {Step::Release, kAt + Vec2{59, 0}, 0}},
                              "Down Hold HoldSwipe HoldUp Up"},
                      Gesture{"SwipeOf80PixelsEndsWithOnlyTheRelease",
                              {{Step::Press, kAt, 0},
                               {Step::Move, kAt + Vec2{80, 0}, 1.0f},
                               {Step::Release, kAt + Vec2{80, 0}, 0}},
                              "Down HoldSwipe Up"}),
    [](const ::testing::TestParamInfo<Gesture>& info) { return info.param.name; });

TEST_F(InputTest, AMovedHoldSwipesEveryFrameOnlyAfterTheSwipeDelay) {
  Press(kAt);
  tw.step();
  // At 120 pixels the finger is well past the 50 that make a swipe, so only the delay can hold the
  // event back.
  MoveTo(kAt + Vec2{0, -120});
  tw.step();  // held 1/60 s: not yet beyond the swipe delay
  EXPECT_EQ(recorder->Count("HoldSwipe"), 0);
  tw.step(10);
  // Compressed would merge the repeats, so Count shows that ten frames raise ten events.
  EXPECT_EQ(recorder->Count("HoldSwipe"), 10);
  EXPECT_EQ(recorder->seen.back().steer, engine::Vec3(0, -120, 0));
  // The frame that handles the press adds no time; the 1 + 10 frames after it give 11/60 s.
  EXPECT_FLOAT_EQ(InputControl::inputHold, 11.0f / 60.0f);
}

TEST_F(InputTest, ArrowKeysSteerOneFrameAtATimeAndLeaveNoSteeringBehind) {
  engine::InputEvents::keyDown("Right");
  engine::InputEvents::keyDown("Up");
  tw.step(3);
  ASSERT_EQ(recorder->Compressed(), "HoldSwipe");
  EXPECT_EQ(recorder->Count("HoldSwipe"), 3);
  EXPECT_EQ(recorder->seen.back().steer, engine::Vec3(1, 1, 0));
  // The steering of (1, 1, 0) exists only while the event is raised. Afterwards both ends are
  // equal again, so a key that is let go leaves no swipe behind.
  EXPECT_EQ(InputControl::swipeNow, InputControl::swipeStart);
  engine::InputEvents::keyUp("Right");
  engine::InputEvents::keyUp("Up");
  tw.step(2);
  EXPECT_EQ(recorder->Count("HoldSwipe"), 3);
  // Letting go of the keys ends the steering once, as lifting a finger does.
  EXPECT_EQ(recorder->Compressed(), "HoldSwipe Up");
  EXPECT_EQ(recorder->Count("Up"), 1);
}

TEST_F(InputTest, TwoFingersNeitherStartNorContinueAPress) {
  engine::InputEvents::fingerDown(0, kAt);
  engine::InputEvents::fingerDown(1, kAt + Vec2{100, 0});
  // Twenty frames are a third of a second, long enough for a single finger to have raised both
  // Down and Hold.
  tw.step(20);
  EXPECT_EQ(recorder->Count("Down"), 0);
  EXPECT_EQ(recorder->Count("Hold"), 0);
  // Both lifts are queued with no frame between them, so neither finger gets a frame alone on the
  // screen that could pass for a press.
  engine::InputEvents::fingerUp(1, kAt + Vec2{100, 0});
  engine::InputEvents::fingerUp(0, kAt);
  tw.step(3);
  // The release of the last finger is still handled.
  EXPECT_EQ(recorder->Count("Up"), 1);
}

TEST_F(InputTest, AMenuFreezesThePressAndPlayContinuesIt) {
  Press(kAt);
  Hold(0.1f);
  const float held = InputControl::inputHold;
  const size_t before = recorder->seen.size();
  GameManager::SetState(GameManager::gamestate::Menu);
  // The finger moves 100 pixels while the menu is open. Nothing may be recorded now, but the new
  // place has to count once play goes on.
  MoveTo(kAt + Vec2{100, 0});
  Hold(0.5f);
  EXPECT_EQ(recorder->seen.size(), before);
  // An exact comparison is right here, because the menu must leave the value untouched and not
  // merely close.
  EXPECT_EQ(InputControl::inputHold, held);
  GameManager::SetState(GameManager::gamestate::Play);
  tw.step(3);
  // The old press goes on: no new press, and the moved finger now swipes.
  EXPECT_EQ(recorder->Count("Down"), 1);
  EXPECT_EQ(recorder->seen.back().name, "HoldSwipe");
  EXPECT_GT(InputControl::inputHold, held);
}

class InterfaceInputTest : public InputTest {
 protected:
  InterfaceInputTest() {
    canvas = world().createObject("Canvas");
    canvas->addComponent<engine::Canvas>()->referenceResolution = {540, 960};
    canvas->addComponent<engine::RectTransform>();
    canvas->addComponent<pondaro::InputUIArea>();
    engine::GameObject* button = world().createObject("Button", &canvas->transform());
    auto* rect = button->addComponent<engine::RectTransform>();
    // Anchors and pivot at zero put the button into the canvas's origin corner, where it covers 0
    // to 100 on both axes. So onButton is its centre and onFarm lies clear of it.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = {100, 100};
    button->addComponent<engine::Image>();
    tw.step();
  }
  engine::GameObject* canvas = nullptr;
  const Vec2 onButton{50, 50};
  const Vec2 onFarm{300, 500};
};

TEST_F(InterfaceInputTest, APressOnAnElementDoesNotReachTheFarm) {
  MoveTo(onButton);
  Press(onButton);
  Hold(0.1f);
  EXPECT_TRUE(InputControl::IsPointerOverUIObject());
  Release(onButton);
  tw.step();
  EXPECT_EQ(recorder->Count("Down"), 0);
  EXPECT_EQ(recorder->Count("Hold"), 0);
  EXPECT_EQ(recorder->Count("Tap"), 0);
  // Once the pointer has left the element, presses reach the farm again.
  MoveTo(onFarm);
  // The move gets a frame of its own, so the pointer is known to have left the element before the
  // press is judged.
  tw.step();
  Press(onFarm);
  Release(onFarm);
  tw.step();
  EXPECT_EQ(recorder->Count("Down"), 1);
  EXPECT_EQ(recorder->Count("Tap"), 1);
}

TEST_F(InterfaceInputTest, SlidingOverAnElementEndsTheHoldUntilThePointerLeavesIt) {
  Press(onFarm);
  Hold(0.1f);
  MoveTo(onButton);
  tw.step();
  EXPECT_TRUE(InputControl::overUI);
  // The finger is still down, yet the farm hears the end of the hold as if it had been lifted.
  ASSERT_EQ(recorder->seen.back().name, "Up");
  const size_t ended = recorder->seen.size();
  Hold(0.2f);
  EXPECT_EQ(recorder->seen.size(), ended);
  // The finger returns without a new press, 100 pixels from where it first went down, and the same
  // touch goes on as a swipe.
  MoveTo(onFarm + Vec2{0, 100});
  tw.step(3);
  EXPECT_FALSE(InputControl::overUI);
  EXPECT_EQ(recorder->seen.back().name, "HoldSwipe");
}

TEST_F(InputTest, ThePressNotificationOnItsObjectRestartsOnlyAStillPress) {
  engine::LogCapture log;
  auto* input = world().findObjectOfType<InputControl>();
  // No frame is stepped in this test, so the static positions stay as set. A gap of 2 pixels still
  // counts as still and raises Down; with a gap of 3 the count stays at 1.
  InputControl::swipeStart = {10, 10, 0};
  InputControl::swipeNow = {12, 10, 0};
  input->onPointerDown({});
  EXPECT_TRUE(log.contains("Mouse Down"));
  EXPECT_EQ(recorder->Count("Down"), 1);
  InputControl::swipeNow = {13, 10, 0};
  input->onPointerDown({});
  EXPECT_EQ(recorder->Count("Down"), 1);
  // Leaving the object ends the press like a release and pulls swipeNow back to the start, so no
  // steering remains.
  input->onPointerExit({});
  EXPECT_EQ(recorder->Count("Up"), 1);
  EXPECT_EQ(InputControl::swipeNow, InputControl::swipeStart);
}

TEST_F(InputTest, LettersTypedIntoATextFieldDoNotSteer) {
  auto* field = world().createObject("Field")->addComponent<engine::InputField>();
  field->focus();
  engine::InputEvents::keyDown("D");
  tw.step(2);
  EXPECT_EQ(recorder->Count("HoldSwipe"), 0);
  // The key is still held, so steering begins on the next frame without another keyDown.
  field->unfocus();
  tw.step();
  EXPECT_EQ(recorder->Count("HoldSwipe"), 1);
  engine::InputEvents::keyUp("D");
  tw.step();
  EXPECT_EQ(recorder->Compressed(), "HoldSwipe Up");
}

}  // namespace
