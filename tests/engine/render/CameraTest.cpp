/*
 * Checks how the camera turns world points into screen pixels and back, which part of the world it
 * shows, and which camera counts as the main one. Conversions and the view rectangle depend on the
 * static Screen size, so those tests set it first and the fixture resets it afterwards. Each test
 * has a world of its own, so no camera carries over to the next.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void TearDown() override { Screen::reset(); }
  World world;
};

// Screen z is the depth in front of the camera: a point at z 0 seen from z -10 has 10.
struct ConversionCase {
  const char* name;
  int screenW, screenH;
  float size;
  Vec3 cameraAt;
  Vec3 world;
  Vec3 screen;
};

TEST_F(CameraTest, WorldToScreenAndBack) {
  const ConversionCase cases[] = {
      {"centre maps to the screen centre", 540, 960, 5, {0, 0, -10}, {0, 0, 0}, {270, 480, 10}},
      {"one unit is height / (2 size) pixels", 540, 960, 5, {0, 0, -10}, {1, 2, 0}, {366, 672, 10}},
      {"camera offset moves the view", 540, 960, 5, {3, -1, -10}, {3, -1, 0}, {270, 480, 10}},
      {"bottom-left corner of the view", 540, 960, 5, {0, 0, -10}, {-2.8125f, -5, 0}, {0, 0, 10}},
      {"a landscape screen", 1920, 1080, 3, {1, 1, 0}, {0, 4, 0}, {780, 1080, 0}},
      {"a smaller size zooms in", 540, 960, 2.5f, {0, 0, 0}, {1, 0, 0}, {462, 480, 0}},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen::setSize(c.screenW, c.screenH);
    auto* cam = world.createObject("Camera")->addComponent<Camera>();
    cam->orthographicSize = c.size;
    cam->transform().setPosition(c.cameraAt);
    // With size 5 on 540 x 960 a unit is 960 / 10 = 96 pixels, so (1, 2) lands at (270 + 96, 480 +
    // 192) = (366, 672).
    const Vec3 s = cam->worldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3);
    // The depth kept in s.z is what lets the way back recover the world z.
    const Vec3 back = cam->screenToWorld(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
    EXPECT_NEAR(back.z, c.world.z, 1e-4);
    world.destroyImmediate(&cam->gameObject());
  }
}

TEST_F(CameraTest, ViewRectFollowsSizeAspectAndPosition) {
  Screen::setSize(540, 960);
  auto* cam = world.createObject("Camera")->addComponent<Camera>();
  cam->orthographicSize = 8;
  cam->transform().setPosition({10, -4, -10});
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
  const Rect r = cam->viewRect();
  // Half the height is 8, half the width 8 * 0.5625 = 4.5, both around the camera at (10, -4).
  EXPECT_FLOAT_EQ(r.xMin(), 10 - 4.5f);
  EXPECT_FLOAT_EQ(r.xMax(), 10 + 4.5f);
  EXPECT_FLOAT_EQ(r.yMin(), -12);
  EXPECT_FLOAT_EQ(r.yMax(), 4);
  // The view rectangle is exactly what the screen shows.
  const Vec3 corner = cam->screenToWorld({540, 960, 0});
  EXPECT_NEAR(corner.x, r.xMax(), 1e-4);
  EXPECT_NEAR(corner.y, r.yMax(), 1e-4);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheLowestDepth) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* a = world.createObject("A")->addComponent<Camera>();
  a->depth = 2;
  auto* b = world.createObject("B")->addComponent<Camera>();
  b->depth = 1;
  EXPECT_EQ(Camera::main(), b);
  auto* tagged = world.createObject("C")->addComponent<Camera>();
  tagged->depth = 5;
  tagged->gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->gameObject().setActive(false);
  // An inactive object's camera is passed over, tag or not, and so is a disabled component below.
  EXPECT_EQ(Camera::main(), b);
  b->setEnabled(false);
  EXPECT_EQ(Camera::main(), a);
}

}  // namespace
}  // namespace engine
