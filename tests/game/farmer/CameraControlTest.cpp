/*
 * A camera is set over a ground picture of known size, and the tests check how it zooms, follows
 * its target and stays inside the ground's edges. Build makes the ground, the target and the
 * camera in that order; the tests then move the target or ask for a zoom and let frames pass. The
 * orthographic size is half the view's height, and half its width follows from the screen's
 * proportions. Expected positions are therefore an edge plus or minus half the view.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/util/LogCapture.h"
#include "game/core/CameraControl.h"
#include "game/support/GameContent.h"

namespace {

using engine::Vec3;
using pondaro::CameraControl;

// Only the pixel size matters to the tests, since the ground's edges come from it; the fill is
// plain.
std::string picture(int width, int height) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\"><rect width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" fill=\"#8cc760\"/></svg>";
}

// A camera of size `size` that follows a target over a ground picture of w x h world units
// (100 pixels each), or over no ground.
class CameraControlTest : public game_test::GameTest {
 protected:
  CameraControl* Build(float size, int groundWidth, int groundHeight) {
    if (groundWidth > 0) {
      // Sprites are shared per path for the run: each size has its own.
      const std::string path =
          "Sprites/Ground" + std::to_string(groundWidth) + "x" + std::to_string(groundHeight);
      content.write(path + ".svg", picture(groundWidth * 100, groundHeight * 100));
      engine::GameObject* ground = world().createObject("Ground");
      ground->addComponent<engine::SpriteRenderer>()->setSprite(
          engine::AssetRef<engine::Sprite>(path));
      groundRenderer = ground->getComponent<engine::SpriteRenderer>();
    }
    target = world().createObject("Target");
    // The camera is created inactive, so that its size, ground and speed are set before the
    // control starts and reads them.
    engine::GameObject* cam = world().createObject("Camera", nullptr, false);
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>()->orthographicSize = size;
    auto* control = cam->addComponent<CameraControl>();
    control->bgBounds = groundRenderer;
    control->speedTime = 0.1f;
    cam->setActive(true);
    control->SetTarget(target);
    tw.step();
    return control;
  }
  engine::Camera& Cam() { return *engine::Camera::main(); }

  // Null stands for no ground. Build sets it only when a ground is asked for, so an old value
  // stays until it is cleared.
  engine::SpriteRenderer* groundRenderer = nullptr;
  engine::GameObject* target = nullptr;
};

TEST_F(CameraControlTest, ZoomRequestsAreCappedByTheWidestView) {
  CameraControl* c = Build(10, 0, 0);
  ASSERT_EQ(c->zoom, 10);
  // The request is a factor: 0.65 of 10 gives 6.5, and the former target of 10 moves to zoomPrev.
  c->NewZoom(0.65f);
  EXPECT_FLOAT_EQ(c->zoomTarget, 6.5f);
  EXPECT_FLOAT_EQ(c->zoomPrev, 10);
  c->ResetZoom();
  // min(zoom, old zoomPrev x old zoomTarget) = min(10, 65)
  EXPECT_FLOAT_EQ(c->zoomTarget, 10);
  EXPECT_FLOAT_EQ(c->zoomPrev, 6.5f);
  // A factor of 1.1 would give 11, which is wider than the authored view of 10.
  c->NewZoom(1.1f);
  EXPECT_FLOAT_EQ(c->zoomTarget, 10);
}

TEST_F(CameraControlTest, TheZoomEasesTowardItsTargetAndALongFrameJumpsThere) {
  CameraControl* c = Build(10, 0, 0);
  c->NewZoom(0.5f);
  c->Step(0.1f);
  // One step of 0.1 s covers a fifth of the gap of 5, so the size goes from 10 to 9.
  EXPECT_FLOAT_EQ(Cam().orthographicSize, 10 - 5 * 0.2f);
  c->Step(0.6f);
  EXPECT_FLOAT_EQ(Cam().orthographicSize, 5);
}

TEST_F(CameraControlTest, WithoutAGroundTheViewIsFreeWithinAHundredThousandUnits) {
  CameraControl* c = Build(5, 0, 0);
  // The edges are listed as left, right, bottom, top.
  EXPECT_EQ(c->bounds, (CameraControl::Edges{-100000, 100000, -100000, 100000}));
  target->transform().setPosition({5000, -3000, 0});
  tw.run(2);
  EXPECT_NEAR(Cam().transform().position().x, 5000, 1);
  EXPECT_NEAR(Cam().transform().position().y, -3000, 1);
}

TEST_F(CameraControlTest, FollowsItsTargetButKeepsTheViewOnTheGround) {
  // 6 x 30 units of ground around the origin, taller than the screen's proportion.
  CameraControl* c = Build(5, 6, 30);
  EXPECT_EQ(c->bounds, (CameraControl::Edges{-3, 3, -15, 15}));
  const float halfWidth = 5.0f * engine::Screen::width() / engine::Screen::height();
  EXPECT_FLOAT_EQ(c->camSize.x, halfWidth);
  target->transform().setPosition({0.1f, 3, 0});
  tw.run(2);
  EXPECT_NEAR(Cam().transform().position().x, 0.1f, 1e-2);
  EXPECT_NEAR(Cam().transform().position().y, 3, 1e-2);
  target->transform().setPosition({-3, -15, 0});  // the ground's lower left corner
  tw.run(2);
  // The centre stops half a view short of each edge, so the corner itself is never centred: y ends
  // at -10, not -15.
  EXPECT_NEAR(Cam().transform().position().x, -3 + halfWidth, 1e-4);
  EXPECT_NEAR(Cam().transform().position().y, -15 + 5, 1e-4);
  EXPECT_EQ(Cam().transform().position().z, 0);
}

TEST_F(CameraControlTest, AGroundNarrowerThanTheViewPinsItToTheLeftEdge) {
  CameraControl* c = Build(5, 2, 30);
  const float halfWidth = 5.0f * engine::Screen::width() / engine::Screen::height();
  ASSERT_GT(halfWidth, 1);
  target->transform().setPosition({0.5f, 0, 0});
  tw.run(1);
  // The ground runs from -1 to 1 but half the view is wider than 1, so both edges cannot be kept.
  // The left one wins and the target at 0.5 has no effect.
  EXPECT_NEAR(Cam().transform().position().x, c->bounds[0] + halfWidth, 1e-4);
}

TEST_F(CameraControlTest, AGroundWiderThanTheScreenWidensTheView) {
  struct Case {
    int w, h;
    float size, zoom;
  };
  // A square ground on a portrait screen is wider than the screen's proportion: the view grows
  // halfway toward half the ground's side. A tall one keeps the authored size.
  for (const Case& k : {Case{10, 10, 3, 4}, Case{6, 20, 3, 3}}) {
    world().clearScene();
    // Clearing the scene destroyed the old ground, so the pointer must not reach the next Build.
    groundRenderer = nullptr;
    CameraControl* c = Build(k.size, k.w, k.h);
    // For the 10 x 10 ground half the side is 5, and halfway from 3 to 5 is 4.
    EXPECT_FLOAT_EQ(c->zoom, k.zoom) << k.w << "x" << k.h;
    EXPECT_FLOAT_EQ(Cam().orthographicSize, k.zoom);
    EXPECT_FLOAT_EQ(c->camSize.y, k.zoom);
    EXPECT_FLOAT_EQ(c->camSize.x, k.zoom * Cam().aspect());
  }
}

TEST_F(CameraControlTest, LevelBoundsGrowTheAreaAndTargetsCanBeSwapped) {
  engine::LogCapture log;
  CameraControl* c = Build(5, 6, 30);
  // Entry 1 is added to the ground's edges: the top goes from 15 to 25, so with half a view of 5
  // the centre can rise to 20.
  c->boundsList = {{0, 0, 0, 0}, {-4, 4, 0, 10}};
  c->UpgradeBounds(1);
  EXPECT_TRUE(log.contains("Level bounds 1"));
  target->transform().setPosition({100, 100, 0});
  tw.run(2);
  EXPECT_NEAR(Cam().transform().position().y, 15 + 10 - 5, 1e-4);
  engine::GameObject* other = world().createObject("Duck");
  c->SetTarget(other);
  // If the repeated call stored Duck as the previous target, PrevTarget would lead back to Duck.
  c->SetTarget(other);  // the same target again keeps the previous one
  EXPECT_EQ(c->prevObj.get(), target);
  c->PrevTarget();
  EXPECT_EQ(c->targetObj.get(), target);
  // The drag starts from a stopped camera and ends in the stopped state again.
  c->SetStop();
  c->SetDrag();
  EXPECT_EQ(c->state, CameraControl::CamStates::drag);
  c->StopDrag();
  EXPECT_EQ(c->state, CameraControl::CamStates::stop);
  c->SetFollow();
  EXPECT_EQ(c->state, CameraControl::CamStates::follow);
}

}  // namespace
