/*
 * Renders a yellow image off screen and reads single pixels back to see which part of it was
 * drawn. The fixture builds a camera, a canvas and the image; each test changes fill or opacity
 * settings, renders a frame and samples points given relative to the centre. A change shows in the
 * pixels only after the next frame.
 */
#include <gtest/gtest.h>

#include "../render/RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using testing::near;
using testing::OffscreenWorld;

// Images drawn headless: a 200 × 200 pixel image at the screen's centre.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The black background makes undrawn pixels easy to tell from yellow and gives the blending
    // test a known base.
    w.world().createObject("Camera")->addComponent<Camera>()->backgroundColor = Color::black();
    auto* canvas = w.world().createObject("Canvas")->addComponent<Canvas>();
    GameObject* go = w.world().createObject("Image", &canvas->transform());
    // The size is in canvas units, which are half a pixel each here.
    go->addComponent<RectTransform>()->sizeDelta = {400, 400};
    image = go->addComponent<Image>();
    image->color = Color(1, 1, 0);
  }
  // Offsets are in pixels from the centre, with positive dy upwards.
  bool lit(float dx, float dy) { return near(w.pixel(270 + dx, 480 + dy), Color(1, 1, 0)); }

  OffscreenWorld w;
  Image* image = nullptr;
};

TEST_F(ImageTest, HorizontalAndVerticalFillsCoverTheirShare) {
  image->type = ImageType::Filled;
  // A quarter of 200 pixels is 50, so the fill spans -100 to -50: the sample at -90 is lit and the
  // one at -40 is not.
  image->fillAmount = 0.25f;
  w.frame();
  EXPECT_TRUE(lit(-90, 0));
  EXPECT_FALSE(lit(-40, 0));
  image->fillOrigin = 1;  // from the right
  w.frame();
  EXPECT_TRUE(lit(90, 0));
  EXPECT_FALSE(lit(40, 0));
  image->fillMethod = FillMethod::Vertical;
  image->fillOrigin = 0;  // from the bottom
  w.frame();
  EXPECT_TRUE(lit(0, -90));
  EXPECT_FALSE(lit(0, -40));
  image->fillAmount = 0;
  w.frame();
  EXPECT_FALSE(lit(0, -90));
}

TEST_F(ImageTest, RadialFillSweepsClockwiseFromTheTop) {
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Radial360;
  struct Case {
    float amount;
    bool topRight, bottomRight, bottomLeft, topLeft;
  };
  // Measured clockwise from the top, the four samples lie at 45, 135, 225 and 315 degrees. An
  // amount of 0.7 sweeps 252 degrees, so it takes in the third but not the fourth.
  for (const Case& c :
       {Case{0.25f, true, false, false, false}, Case{0.5f, true, true, false, false},
        Case{0.7f, true, true, true, false}, Case{1, true, true, true, true}}) {
    SCOPED_TRACE(c.amount);
    image->fillAmount = c.amount;
    w.frame();
    EXPECT_EQ(lit(60, 60), c.topRight);
    EXPECT_EQ(lit(60, -60), c.bottomRight);
    EXPECT_EQ(lit(-60, -60), c.bottomLeft);
    EXPECT_EQ(lit(-60, 60), c.topLeft);
  }
  image->fillClockwise = false;
  image->fillAmount = 0.25f;
  w.frame();
  EXPECT_TRUE(lit(-60, 60));
  EXPECT_FALSE(lit(60, 60));
}

TEST_F(ImageTest, GroupOpacityMultipliesDownTheTree) {
  // The group goes on the image's parent, so its opacity has to be inherited.
  auto* group = image->gameObject().transform().parent()->gameObject().addComponent<CanvasGroup>();
  group->alpha = 0.5f;
  image->color = Color(1, 1, 0, 0.5f);
  w.frame();
  // Group and colour opacity multiply to 0.5 * 0.5 = 0.25, which over black leaves a quarter of
  // the yellow.
  EXPECT_TRUE(near(w.pixel(270, 480), Color(0.25f, 0.25f, 0), 0.02f));
  group->alpha = 0;
  w.frame();
  EXPECT_TRUE(near(w.pixel(270, 480), Color::black()));
}

}  // namespace
}  // namespace engine
