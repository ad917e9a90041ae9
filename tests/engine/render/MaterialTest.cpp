#include <gtest/gtest.h>

#include <optional>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

using testing::OffscreenWorld;
using testing::squareSprite;

TEST(MaterialTest, FloatsAreSetReadAndBindTheCutoff) {
  Material m;
  EXPECT_FALSE(m.cutoff()) << "no cut-off until one is set";
  EXPECT_EQ(m.getFloat("_Smoothing"), 0);
  m.setFloat("_Smoothing", 0.2f);
  EXPECT_FALSE(m.cutoff());
  m.setFloat("_Cutoff", 2);
  m.setFloat("_Cutoff", 1.5f);
  ASSERT_TRUE(m.cutoff());
  EXPECT_FLOAT_EQ(m.cutoff()->cutoff, 1.5f);
  EXPECT_FLOAT_EQ(m.cutoff()->smoothing, 0.2f);
  EXPECT_EQ(m.floats.size(), 2u);
  EXPECT_TRUE(m.hasFloat("_Smoothing"));
  EXPECT_FALSE(m.hasFloat("_Other"));
}

// A white square of 384 pixels in the middle of a black frame, drawn with the cut-off shader:
// what shows near its top-left corner (gradient 0.1), at its centre (1) and near its bottom-right
// corner (1.9), for the states a screen wipe passes through.
TEST(MaterialTest, TheCutoffShowsTheSideOfTheThresholdItsSmoothingPoints) {
  struct Case {
    std::optional<float> cutoff;
    float smoothing;
    bool topLeft, centre, bottomRight;
  };
  const Case cases[] = {
      {std::nullopt, 0, true, true, true},  // no cut-off
      {2, 0.2f, false, false, false},       // at rest: uncovered
      {-1, 0.2f, true, true, true},         // covered
      {1, -0.2f, true, false, false},       // covering from the top-left
      {1, 0.2f, false, false, true},        // uncovering from the top-left
      {1, 0, false, true, true},            // a hard edge at the threshold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutoff ? std::to_string(*c.cutoff) + " " + std::to_string(c.smoothing) : "none");
    OffscreenWorld w;
    w.world().createObject("Camera")->addComponent<Camera>()->backgroundColor = Color::black();
    auto* r = w.world().createObject("Wipe")->addComponent<SpriteRenderer>();
    r->setSprite(squareSprite("#ffffff"));
    r->transform().setLocalScale({4, 4, 1});
    if (c.cutoff) {
      r->material().setFloat("_Cutoff", *c.cutoff);
      r->material().setFloat("_Smoothing", c.smoothing);
    }
    w.frame();
    // Screen positions (origin bottom-left) of the square spanning x 78..462, y 288..672.
    const auto shows = [&](float x, float y) { return w.pixel(x, y).r > 0.9f; };
    EXPECT_EQ(shows(100, 650), c.topLeft);
    EXPECT_EQ(shows(270, 480), c.centre);
    EXPECT_EQ(shows(440, 310), c.bottomRight);
  }
}

// The diagonal 16 x 16 grid at threshold 1: the 120 cells above the diagonal are wholly cut off
// and left out.
TEST(MaterialTest, TheNullRendererGetsTheCutoffGrid) {
  NullRenderBackend backend;
  RenderQueue queue;
  const Vec2 corners[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  queue.submitScreenQuad(corners, Color::white());
  queue.setMask({1, 0.2f});
  queue.submitScreenQuad(corners, Color::white());
  queue.clearMask();
  queue.sort();
  Painter painter;
  painter.paint(queue, backend, {}, Color::black());
  EXPECT_EQ(backend.triangles(), 2u + (16 * 16 - 120) * 2);
}

}  // namespace
}  // namespace engine
