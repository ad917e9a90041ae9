#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteImage.h"

namespace engine {
namespace {

// Keeps the last frame's quads as the painter hands them over: target pixels and texels.
class RecordingBackend : public RenderBackend {
 public:
  struct Quad {
    Rect target, texels;
  };
  const char* name() const override { return "recording"; }
  int width() const override { return 540; }
  int height() const override { return 960; }
  void beginFrame(const Color&) override { quads.clear(); }
  void drawTriangles(const Bitmap* texture, std::span<const BackendVertex> v,
                     std::span<const uint32_t>, const Rect*) override {
    const float tw = texture ? static_cast<float>(texture->width()) : 1;
    const float th = texture ? static_cast<float>(texture->height()) : 1;
    for (size_t k = 0; k + 3 < v.size(); k += 4) {  // top-left first, then clockwise
      quads.push_back({Rect::fromMinMax(v[k].position, v[k + 2].position),
                       Rect::fromMinMax({v[k].uv.x * tw, v[k].uv.y * th},
                                        {v[k + 2].uv.x * tw, v[k + 2].uv.y * th})});
    }
  }
  void endFrame() override {}
  bool saveScreenshot(const std::filesystem::path&) override { return false; }

  std::vector<Quad> quads;
};

bool whole(float v) { return std::abs(v - std::round(v)) < 1e-3f; }

// Upright vector sprites reach the backend on whole pixels, as many texels as pixels, so that no
// renderer scales their copy: a plain sprite, a mirrored one, one of a sheet's regions.
TEST(ExactRasterTest, UprightVectorSpritesAreCopiedTexelForPixel) {
  auto image = SpriteImage::fromSvg(testing::squareSvg("#3366cc", 100), "square");
  struct Case {
    const char* name;
    std::shared_ptr<Sprite> sprite;
    Vec2 scale;
    float pixels;  // expected drawn width and height
  };
  const Case cases[] = {
      {"whole", std::make_shared<Sprite>(image), {1, 1}, 86},
      {"mirrored", std::make_shared<Sprite>(image), {-1, 1}, 86},
      {"region", std::make_shared<Sprite>(image, Rect(50, 0, 50, 50)), {1, 1}, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingBackend backend;
    Painter painter;
    RenderQueue queue;
    queue.submitSprite({.sprite = c.sprite, .position = {0.013f, -0.27f}, .scale = c.scale});
    queue.sort();
    // 85.7 pixels a unit: the 100-pixel picture is drawn about 86 pixels wide.
    painter.paint(queue, backend, {.eye = {0, 0}, .pixelsPerUnit = 85.7f}, Color::black());
    ASSERT_EQ(backend.quads.size(), 1u);
    const auto& [target, texels] = backend.quads[0];
    for (float v : {target.x, target.y, target.width, target.height}) EXPECT_TRUE(whole(v)) << v;
    EXPECT_NEAR(std::abs(target.width), c.pixels, 0.01f);
    EXPECT_NEAR(std::abs(target.height), c.pixels, 0.01f);
    EXPECT_NEAR(std::abs(texels.width), std::abs(target.width), 1e-3f);
    EXPECT_NEAR(std::abs(texels.height), std::abs(target.height), 1e-3f);
    EXPECT_EQ((target.width < 0) != (texels.width < 0), c.scale.x < 0) << "mirroring is kept";
    EXPECT_NEAR(target.x + target.width / 2, 270 + 0.013f * 85.7f, 0.5f) << "placed within half "
                                                                            "a pixel";
  }
}

// A sprite whose scale animates does not get a raster per frame: it is drawn from the stepped
// rasters until its size holds for two frames, then exactly.
TEST(ExactRasterTest, AGrowingSpriteIsRasterisedExactlyOnceItSettles) {
  auto sprite =
      std::make_shared<Sprite>(SpriteImage::fromSvg(testing::squareSvg("#cc3366", 100), "square"));
  RecordingBackend backend;
  Painter painter;
  const auto frameAt = [&](float scale) {
    RenderQueue queue;
    queue.submitSprite({.sprite = sprite, .scale = {scale, scale}});
    queue.sort();
    painter.paint(queue, backend, {.eye = {0, 0}, .pixelsPerUnit = 100}, Color::black());
    return backend.quads.at(0);
  };
  frameAt(1);
  for (int k = 1; k <= 20; ++k) frameAt(1 + 0.037f * static_cast<float>(k));
  EXPECT_EQ(painter.exactRasters().rasterCount(), 1u) << "only the size it started at";
  frameAt(1.5f);
  const auto settled = frameAt(1.5f);
  EXPECT_NEAR(settled.texels.width, 150, 1e-3f);
  EXPECT_NEAR(settled.target.width, 150, 1e-3f);
}

// Rotated sprites keep the stepped rasters (the 100-pixel picture at its own size here).
TEST(ExactRasterTest, RotatedSpritesKeepTheSteppedRasters) {
  auto sprite =
      std::make_shared<Sprite>(SpriteImage::fromSvg(testing::squareSvg("#66cc33", 100), "square"));
  RecordingBackend backend;
  Painter painter;
  RenderQueue queue;
  queue.submitSprite({.sprite = sprite, .position = {0.013f, 0}, .angle = 30});
  queue.sort();
  painter.paint(queue, backend, {.eye = {0, 0}, .pixelsPerUnit = 85.7f}, Color::black());
  EXPECT_EQ(painter.exactRasters().rasterCount(), 0u);
  ASSERT_EQ(backend.quads.size(), 1u);
  EXPECT_NEAR(backend.quads[0].texels.width, 100, 1e-3f);
}

TEST(ExactRasterTest, ExactSizesAreCachedPerPictureUpToALimit) {
  auto image = SpriteImage::fromSvg(testing::squareSvg("#ff8800", 64), "square");
  ASSERT_NE(image, nullptr);
  auto a = image->rasterSized(37, 37);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width(), 37);
  EXPECT_EQ(a->height(), 37);
  EXPECT_TRUE(testing::near(a->pixel(18, 18), Color(1, 0x88 / 255.0f, 0)));
  EXPECT_EQ(image->rasterSized(37, 37), a);
  for (int w = 40; w < 40 + static_cast<int>(SpriteImage::kExactSizes); ++w) {
    image->rasterSized(w, w);
  }
  EXPECT_NE(image->rasterSized(37, 37), a) << "the oldest size was dropped";
  EXPECT_EQ(image->rasterSized(SpriteImage::kMaxSide + 1, 10), nullptr);
  auto png = SpriteImage::fromBitmap(std::make_shared<Bitmap>(4, 4));
  EXPECT_EQ(png->rasterSized(4, 4), nullptr) << "a PNG has its own pixels only";
}

// The natural size comes from the root element without rasterising; forms it does not read are
// left to the rasteriser, with the same outcome.
TEST(ExactRasterTest, NaturalSizeOfAnSvg) {
  struct Case {
    std::string root;
    int width, height;
  };
  const Case cases[] = {
      {"width='120' height='80'", 120, 80},
      {"width=\"120px\" height=\"80px\"", 120, 80},
      {"viewBox='0 0 50 40' width='30.5' height='20'", 31, 20},
      {"viewBox='0 0 50 40'", 50, 40},
      {"data-width='7' width='12' height='9'", 12, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    auto image = SpriteImage::fromSvg("<svg xmlns='http://www.w3.org/2000/svg' " + c.root +
                                          "><rect width='10' height='10' fill='#fff'/></svg>",
                                      "case");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), c.width);
    EXPECT_EQ(image->height(), c.height);
  }
}

}  // namespace
}  // namespace engine
