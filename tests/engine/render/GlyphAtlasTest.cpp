#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {
namespace {

class GlyphAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Font::instance().available()) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  // A text item whose quad is the line's own size, its top-left at (x, top) in screen pixels.
  static void submit(RenderQueue& queue, const std::string& text, int px, float x, float top,
                     float screenHeight) {
    const Font::GlyphLine line = Font::instance().layoutGlyphs(text, px, false);
    const float w = static_cast<float>(line.width), h = static_cast<float>(line.height);
    const float y = screenHeight - top - h;  // screen positions grow upwards
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    queue.submitScreenText(corners, text, px, false, Color::white());
  }
};

// Glyphs are rasterised once and shared by every text: new texts of known letters add none, and
// all labels paint in one batch from the atlas.
TEST_F(GlyphAtlasTest, GlyphsAreSharedBetweenTexts) {
  Font& font = Font::instance();
  font.layoutGlyphs("Coins 120", 23, false);
  const size_t before = font.cachedGlyphs();
  const Font::GlyphLine line = font.layoutGlyphs("Coins 210", 23, false);
  EXPECT_EQ(font.cachedGlyphs(), before) << "the same letters in another order";
  EXPECT_EQ(line.cells.size(), 8u) << "a space draws nothing";
  font.layoutGlyphs("Coins 2100 Zz", 23, false);
  EXPECT_EQ(font.cachedGlyphs(), before + 2) << "Z and z";

  RenderQueue queue;
  for (int k = 0; k < 10; ++k) {
    submit(queue, "Level " + std::to_string(k), 23, 10, 40.0f * k + 10, 960);
  }
  queue.sort();
  NullRenderBackend backend;
  Painter painter;
  painter.paint(queue, backend, {}, Color::black());
  EXPECT_EQ(backend.batches(), 1u);
  EXPECT_EQ(backend.triangles(), 10u * 6 * 2);
  EXPECT_EQ(painter.cachedTexts(), 10u);
}

// Drawn glyph by glyph, a line looks as the line rasterised at once: the same pixels but for
// rounding at a few glyph edges.
TEST_F(GlyphAtlasTest, AGlyphLineDrawsAsTheRasterisedLine) {
  const std::string text = "Harvest: 12 Wheat, 3 Eggs!";
  const int px = 26;
  auto reference = Font::instance().rasterise(text, px, false);
  ASSERT_TRUE(reference);
  auto backend = SdlRenderBackend::offscreen(540, 960);
  RenderQueue queue;
  submit(queue, text, px, 20, 30, 960);
  queue.sort();
  Painter painter;
  painter.paint(queue, *backend, {}, Color::black());
  int differing = 0, inked = 0;
  for (int y = 0; y < reference->height(); ++y) {
    for (int x = 0; x < reference->width(); ++x) {
      const float expected = reference->pixel(x, y).a;
      const float drawn = backend->readPixel(20 + x, 30 + y).r;
      if (expected > 0.5f) ++inked;
      if (std::abs(expected - drawn) > 0.25f) ++differing;
    }
  }
  ASSERT_GT(inked, 200);
  EXPECT_LT(differing, inked / 20) << differing << " of " << inked << " inked pixels differ";
}

}  // namespace
}  // namespace engine
