#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/content/SceneManager.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/LogCapture.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using testing::near;
using testing::OffscreenWorld;
using testing::squareSprite;

const Color kBackground{0.1f, 0.2f, 0.3f, 1};

RectTransform* placed(GameObject* go, Rect canvasRect) {
  auto* rt = go->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = canvasRect.min();
  rt->sizeDelta = canvasRect.size();
  return rt;
}

bool dark(const Color& c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; }

// A small scene with a sprite, a line, and a panel with a label over it, drawn headless; the
// picture is checked where each of them must be, and the PNG holds the same picture.
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Font::instance().available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    World& world = w.world();
    auto* cam = world.createObject("Camera")->addComponent<Camera>();
    cam->backgroundColor = kBackground;
    cam->transform().setPosition({0, 0, -10});
    auto* sprite = world.createObject("Red")->addComponent<SpriteRenderer>();
    sprite->setSprite(squareSprite("#ff0000"));
    sprite->transform().setPosition({1, 2, 0});
    auto* line = world.createObject("Line")->addComponent<LineRenderer>();
    line->points = {{-2, -3}, {2, -3}};
    line->width = 0.2f;
    line->color = Color(1, 1, 0);

    auto* canvas = world.createObject("Canvas")->addComponent<Canvas>();
    GameObject* panel = world.createObject("Panel", &canvas->transform());
    placed(panel, {100, 100, 400, 200});
    panel->addComponent<Image>()->color = Color::white();
    GameObject* label = world.createObject("Label", &panel->transform());
    placed(label, {20, 20, 360, 160});
    text = label->addComponent<Text>();
    text->color = Color::black();
    text->setFontSize(60);
    sheet.add(squareSprite("#00ff00"));
    text->setSheet(
        AssetRef<SpriteSheet>(std::shared_ptr<SpriteSheet>(&sheet, [](SpriteSheet*) {}), "test"));
    text->setText("Hi <sprite=0>");
    w.frame();
  }

  OffscreenWorld w;
  SpriteSheet sheet;
  Text* text = nullptr;
};

TEST_F(ScreenshotTest, SpritesLinesAndInterfaceAreWhereExpected) {
  // Sprite: one world unit square around (1, 2), 96 pixels per unit on a 960 high screen.
  EXPECT_TRUE(near(w.pixel(366, 672), Color(1, 0, 0)));
  EXPECT_TRUE(near(w.pixel(366 + 40, 672 + 40), Color(1, 0, 0)));
  EXPECT_TRUE(near(w.pixel(366 + 56, 672), kBackground));
  // Line: 0.2 units wide along y = -3 from x = -2 to 2.
  EXPECT_TRUE(near(w.pixel(270, 480 - 288), Color(1, 1, 0)));
  EXPECT_TRUE(near(w.pixel(270, 480 - 288 + 14), kBackground));
  EXPECT_TRUE(near(w.pixel(270 + 2.2f * 96, 480 - 288), kBackground));
  // Panel: canvas (100, 100) to (500, 300) is screen (50, 50) to (250, 150); white where the label
  // has nothing (its right part), the background outside.
  EXPECT_TRUE(near(w.pixel(240, 60), Color::white()));
  EXPECT_TRUE(near(w.pixel(45, 100), kBackground));
  EXPECT_TRUE(near(w.pixel(255, 100), kBackground));
}

TEST_F(ScreenshotTest, LabelTextAndInlineSpriteAreDrawnInsideTheLabel) {
  const TextLayout& layout = text->layout();
  ASSERT_EQ(layout.pieces.size(), 2u);
  // The label's rectangle on screen: canvas (120, 120) to (480, 280).
  const Rect label(60, 60, 180, 80);
  // Over the white panel (screen 50..250 by 50..150), text pixels appear only inside the label.
  int darkInside = 0, darkOutside = 0, green = 0;
  for (int y = 50; y < 150; ++y) {
    for (int x = 50; x < 250; ++x) {
      const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
      const Color c = w.pixel(p.x, p.y);
      if (dark(c)) ++(label.contains(p) ? darkInside : darkOutside);
      if (near(c, Color(0, 1, 0))) ++green;
    }
  }
  EXPECT_GT(darkInside, 100);
  EXPECT_EQ(darkOutside, 0);
  // The sprite: as tall as the font's ascent (scaled to pixels), with its square aspect.
  const float side = Font::instance().ascent(60, false) * 0.5f;
  EXPECT_NEAR(green, side * side, side * side * 0.25f);
  // It follows the text on the same line, near the top of the label.
  const TextPiece& s = layout.pieces[1];
  const Vec2 centre{60 + (s.box.x + s.box.width / 2) * 0.5f,
                    140 - (s.box.y + s.box.height / 2) * 0.5f};
  EXPECT_TRUE(near(w.pixel(centre.x, centre.y), Color(0, 1, 0)));
}

TEST_F(ScreenshotTest, ScreenshotFileHoldsTheDrawnFrame) {
  testing_support::TempFolder folder;
  const auto file = folder.path() / "frame.png";
  ASSERT_TRUE(w.backend().saveScreenshot(file));
  auto png = Bitmap::loadPng(file);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 540);
  EXPECT_EQ(png->height(), 960);
  for (Vec2 p : {Vec2{366, 672}, Vec2{270, 192}, Vec2{240, 60}, Vec2{10, 10}}) {
    EXPECT_TRUE(
        near(png->pixel(static_cast<int>(p.x), 959 - static_cast<int>(p.y)), w.pixel(p.x, p.y)));
  }
}

// The show-case scene from the content folder loads without a fault and draws its world and its
// popup.
TEST(ShowcaseTest, SceneLoadsAndDraws) {
  if (!Font::instance().available()) GTEST_SKIP() << "DejaVu Sans is not installed";
  OffscreenWorld w;
  LogCapture log;
  SceneManager::install(w.world());
  w.world().loadScene("Showcase");
  w.frame(40);
  for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
  ASSERT_NE(Camera::main(), nullptr);
  // The barn's red wall above the popup, the popup's cream panel, its green button.
  const Vec3 barn = Camera::main()->worldToScreen({0.6f, 4.3f, 0});
  EXPECT_TRUE(near(w.pixel(barn.x, barn.y), *Color::fromHex("#E2523F"), 0.05f));
  EXPECT_TRUE(near(w.pixel(270, 300), *Color::fromHex("#FFF6E3"), 0.05f));
  EXPECT_TRUE(near(w.pixel(470, 60), *Color::fromHex("#5CC24F"), 0.05f));
}

}  // namespace
}  // namespace engine
