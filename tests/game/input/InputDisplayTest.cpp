/*
 * Checks the parts that measure or show a touch: the drag tracker, the on-screen joystick, the
 * touch line and the touch pad. Some tests call pointer handlers or methods directly; others queue
 * pointer events and let frames carry them through the input to the component. Results are read
 * from positions, public fields, log text and the events the recorder wrote down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InputTestWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/LogCapture.h"
#include "game/core/InputDragger.h"
#include "game/core/JoystickController.h"
#include "game/core/JoystickMove.h"
#include "game/core/TouchInputDisplay.h"
#include "game/core/TouchInputUI.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using input_test::InputTest;
using pondaro::InputDragger;

// A point 100 units from the origin, counted counter-clockwise from the right, so that only the
// angle differs between rows.
Vec2 atAngle(float degrees) {
  const float r = degrees * 3.14159265358979f / 180.0f;
  return {100 * std::cos(r), 100 * std::sin(r)};
}

TEST(InputDraggerTest, DirectionFollowsTheAngleAndTheLaterQuarterWinsOnABoundary) {
  struct Case {
    float degrees;
    Vec2 direction;
  };
  // At 45, 135 and 225 degrees the quarter that begins there wins. 315 still belongs to down, and
  // right takes over after it; -30 covers an angle below zero.
  const Case cases[] = {
      {0, Vec2::right()},  {44, Vec2::right()},  {45, Vec2::up()},     {90, Vec2::up()},
      {135, Vec2::left()}, {180, Vec2::left()},  {225, Vec2::down()},  {270, Vec2::down()},
      {315, Vec2::down()}, {316, Vec2::right()}, {-30, Vec2::right()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InputDragger::DirectionOf(atAngle(c.degrees)), c.direction) << c.degrees;
  }
  // A zero vector has no angle of its own and comes out as right.
  EXPECT_EQ(InputDragger::DirectionOf(Vec2::zero()), Vec2::right());
}

TEST_F(InputTest, TheDragTrackerMeasuresItsPressAndDragAndLogsWhileHeld) {
  engine::LogCapture log;
  auto* dragger = world().createObject("Pad")->addComponent<InputDragger>();
  engine::PointerEventData e;
  dragger->onPointerDown(e);
  e.position = {100, 100};
  dragger->onBeginDrag(e);
  e.position = {100, 40};
  dragger->onDrag(e);
  tw.run(0.5f);
  // The distance runs from the begin of the drag to its latest place: (100, 40) - (100, 100) = (0,
  // -60).
  EXPECT_EQ(dragger->DragginDistance, Vec2(0, -60));
  EXPECT_EQ(dragger->DragginDirection, Vec2::down());
  // The tolerance is a little more than one frame of 1/60 s.
  EXPECT_NEAR(dragger->HoldingTime, 0.5f, 0.02f);
  EXPECT_TRUE(log.contains("Time 0.5"));
  EXPECT_TRUE(log.contains("Distance (0.00, -60.00), Direction (0.00, -1.00)"));
  dragger->onEndDrag(e);
  dragger->onPointerUp(e);
  tw.step();
  EXPECT_EQ(dragger->DragginDistance, Vec2::zero());
  EXPECT_EQ(dragger->HoldingTime, 0);
}

// The joystick as the scene has it: an element of the interface, so its places are screen pixels.
class JoystickTest : public InputTest {
 protected:
  JoystickTest() {
    engine::GameObject* canvas = world().createObject("Canvas");
    canvas->addComponent<engine::Canvas>()->referenceResolution = {540, 960};
    canvas->addComponent<engine::RectTransform>();
    stick = world().createObject("Joystick", &canvas->transform(), false);
    stick->addComponent<engine::RectTransform>();
    knobObject = world().createObject("Knob", &stick->transform());
    knobObject->addComponent<engine::RectTransform>();
    knob = knobObject->addComponent<pondaro::JoystickMove>();
    // The controller sits on an object of its own because it has to react to the press while the
    // stick is still inactive.
    controller = world().createObject("Controller")->addComponent<pondaro::JoystickController>();
    controller->joystickObj = stick;
    controller->joystickMove = knob;
    tw.step();
  }
  engine::GameObject* stick = nullptr;
  engine::GameObject* knobObject = nullptr;
  pondaro::JoystickMove* knob = nullptr;
  pondaro::JoystickController* controller = nullptr;
};

TEST_F(JoystickTest, AppearsWherePressedAndKeepsItsKnobWithinItsRadius) {
  // The screen is 540 pixels wide: r = 90 x 540 / 960.
  const float r = 90.0f * static_cast<float>(engine::Screen::width()) / 960.0f;
  Press({270, 480});
  tw.step();
  EXPECT_TRUE(controller->beginDrag);
  // The press alone puts the stick under the finger but leaves it hidden; it shows once the finger
  // drags.
  EXPECT_FALSE(stick->activeSelf());
  EXPECT_EQ(stick->transform().position(), Vec3(270, 480, 0));
  // The offset (300, 400) is 500 long, so its direction is (0.6, 0.8). With r = 50.625 the knob
  // stops about 30.4 pixels across and 40.5 up.
  MoveTo({270 + 300, 480 + 400});
  tw.step(3);
  ASSERT_TRUE(stick->activeSelf());
  EXPECT_NEAR(Vec3::distance(knobObject->transform().position(), Vec3(270, 480, 0)), r, 1e-3);
  EXPECT_NEAR(knob->h, r * 0.6f, 1e-3);
  EXPECT_NEAR(knob->v, r * 0.8f, 1e-3);
  MoveTo({310, 510});  // 50 pixels away: still a swipe, inside the radius
  tw.step();
  EXPECT_EQ(knobObject->transform().position(), Vec3(310, 510, 0));
  Release({310, 510});
  tw.step();
  EXPECT_FALSE(stick->activeSelf());
  EXPECT_FALSE(controller->beginDrag);
}

TEST_F(JoystickTest, ASecondKnobRemovesItself) {
  // The stick has to be active for a frame so that its knob is the registered instance before the
  // second one appears.
  stick->setActive(true);
  tw.step();
  engine::GameObject* other = world().createObject("Other");
  other->addComponent<pondaro::JoystickMove>();
  tw.step();
  // Only the component goes; the object that carried it remains.
  EXPECT_EQ(other->getComponent<pondaro::JoystickMove>(), nullptr);
  EXPECT_EQ(pondaro::JoystickMove::instance.get(), knob);
}

TEST_F(InputTest, TheTouchLineShowsTheSwipeAndHidesOnRelease) {
  engine::GameObject* lineObject = world().createObject("Line");
  auto* line = lineObject->addComponent<engine::LineRenderer>();
  auto* display = lineObject->addComponent<pondaro::TouchInputDisplay>();
  display->line = line;
  tw.step();
  EXPECT_FALSE(line->enabled());
  Press({100, 100});
  tw.step();
  MoveTo({100, 300});
  tw.step(3);
  ASSERT_TRUE(line->enabled());
  ASSERT_EQ(line->points.size(), 2u);
  EXPECT_EQ(line->points[0], Vec2(100, 100));  // no camera: screen and world agree
  EXPECT_EQ(line->points[1], Vec2(100, 300));
  Release({100, 300});
  tw.step();
  EXPECT_FALSE(line->enabled());
}

}  // namespace

namespace {

TEST_F(InputTest, TheTouchPadReRaisesInputEventsForInterfaceControls) {
  engine::GameObject* pad = world().createObject("Pad");
  auto* line = pad->addComponent<engine::LineRenderer>();
  line->setEnabled(false);
  auto* touchPad = pad->addComponent<pondaro::TouchInputUI>();
  touchPad->line = line;
  // No frame is stepped, so the events come straight from these three calls. They raise four
  // events, and the line ends enabled although it started disabled.
  touchPad->Tap();
  touchPad->HoldDown();
  touchPad->Idle();
  EXPECT_EQ(recorder->Compressed(), "Tap Hold HoldSwipe Up");
  EXPECT_TRUE(line->enabled());
}

}  // namespace
