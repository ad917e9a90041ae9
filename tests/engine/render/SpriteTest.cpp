/*
 * Checks how sprites and sprite sheets are loaded from a resource folder, and how an SVG picture
 * is turned into rasters. The fixture points the default resource root at a temporary folder, and
 * each test writes its own files there before loading them by path without an extension. Results
 * are judged by size, pivot, texture rectangle and pixels, and failed loads by the null they
 * return and by the captured log. The raster test needs no folder, as it builds its picture from a
 * string.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "RenderFixture.h"
#include "engine/content/ResourceStore.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteSheet.h"
#include "engine/util/LogCapture.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override { ResourceStore::setDefaultRoot(folder.path()); }
  // The root is process-wide, so it is put back before the temporary folder is destroyed along
  // with the fixture.
  void TearDown() override { ResourceStore::setDefaultRoot(std::nullopt); }

  void write(const std::string& relative, const std::string& text) {
    const auto file = folder.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is on disk before a
    // test loads it.
    std::ofstream(file) << text;
  }

  testing_support::TempFolder folder;
};

std::string rectSvg(int w, int h, const char* fill) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
         std::to_string(h) + "'><rect width='" + std::to_string(w) + "' height='" +
         std::to_string(h) + "' fill='" + fill + "'/></svg>";
}

TEST_F(SpriteTest, SvgSpriteWithSettingsIsSharedPerPath) {
  write("Sprites/WideBox.svg", rectSvg(200, 100, "#336699"));
  write("Sprites/WideBox.sprite.json", R"({"pixelsPerUnit": 50, "pivot": [0, 0.25]})");
  auto a = Sprite::loadAsset("Sprites/WideBox");
  ASSERT_NE(a, nullptr);
  // Comparing pointers shows that the second load returns the same object, not an equal copy.
  EXPECT_EQ(Sprite::loadAsset("Sprites/WideBox"), a);
  EXPECT_EQ(a->name(), "WideBox");
  // 200 x 100 pixels at 50 pixels per unit give 4 x 2 units.
  EXPECT_EQ(a->size(), (Vec2{4, 2}));
  EXPECT_EQ(a->pivot(), (Vec2{0, 0.25f}));
  EXPECT_TRUE(a->image()->vector());
}

TEST_F(SpriteTest, PngSpriteKeepsItsPixels) {
  Bitmap b(8, 4, 0xFF0000FF);
  b.setPixel(0, 0, Color(0, 1, 0));
  std::filesystem::create_directories(folder.path() / "Sprites");
  ASSERT_TRUE(b.savePng(folder.path() / "Sprites" / "Tiny.png"));
  auto s = Sprite::loadAsset("Sprites/Tiny");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->image()->vector());
  // Without a settings file 8 x 4 pixels become 0.08 x 0.04 units, which is 100 pixels per unit.
  EXPECT_EQ(s->size(), (Vec2{0.08f, 0.04f}));
  auto raster = s->image()->rasterFor(10);
  // Ten times the size was asked for, yet the raster stays 8 wide: a bitmap is not scaled up as an
  // SVG is.
  EXPECT_EQ(raster->width(), 8);
  EXPECT_TRUE(testing::near(raster->pixel(0, 0), Color(0, 1, 0)));
  EXPECT_TRUE(testing::near(raster->pixel(7, 3), Color(1, 0, 0)));
}

TEST_F(SpriteTest, MissingSpriteIsNullAndLoggedOnce) {
  LogCapture log;
  EXPECT_EQ(Sprite::loadAsset("Sprites/NotThere"), nullptr);
  EXPECT_EQ(Sprite::loadAsset("Sprites/NotThere"), nullptr);
  // Two failed loads leave one line. The count is taken before the broken file is tried, so that
  // file's messages do not enter into it.
  EXPECT_EQ(log.lines().size(), 1u);
  write("Sprites/Broken.svg", "this is not svg");
  EXPECT_EQ(Sprite::loadAsset("Sprites/Broken"), nullptr);
}

TEST_F(SpriteTest, SheetFindsSpritesByNameAndIndex) {
  write("Sheets/Atlas.svg", rectSvg(128, 64, "#ffffff"));
  write("Sheets/Gem.svg", rectSvg(40, 80, "#00ffff"));
  write("Sheets/Icons.json", R"({"image": "Sheets/Atlas", "pixelsPerUnit": 64,
    "sprites": [{"name": "Left", "rect": [0, 0, 64, 64]},
                {"name": "Right", "rect": [64, 0, 64, 64], "pivot": [0.5, 0]},
                {"name": "Gem", "file": "Sheets/Gem"}]})");
  auto sheet = SpriteSheet::loadAsset("Sheets/Icons");
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->count(), 3);
  EXPECT_EQ(sheet->at(1)->name(), "Right");
  EXPECT_EQ(sheet->indexOf("Gem"), 2);
  EXPECT_EQ(sheet->at(3), nullptr);
  EXPECT_EQ(sheet->find("Nope"), nullptr);
  const Rect uv = sheet->find("Right")->uvRect();
  // "Right" starts at pixel 64 of an atlas 128 wide, so its u is 64 / 128 = 0.5, and its width is
  // the same fraction.
  EXPECT_FLOAT_EQ(uv.x, 0.5f);
  EXPECT_FLOAT_EQ(uv.width, 0.5f);
  EXPECT_EQ(sheet->find("Right")->size(), (Vec2{1, 1}));
  // "Gem" has a file of its own, so its size comes from that 40 x 80 picture and not from the
  // atlas.
  EXPECT_EQ(sheet->find("Gem")->pixelSize(), (Vec2{40, 80}));
  // "Sheet#Name" reaches a sprite of a sheet as an asset path.
  EXPECT_EQ(Sprite::loadAsset("Sheets/Icons#Gem"), sheet->find("Gem"));
}

TEST_F(SpriteTest, MalformedSheetIsRefusedWithItsName) {
  // The entry has neither a file nor an image to cut a rectangle from.
  write("Sheets/Bad.json", R"({"sprites": [{"name": "NoSource"}]})");
  LogCapture log;
  EXPECT_EQ(SpriteSheet::loadAsset("Sheets/Bad"), nullptr);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines()[0].text.find("Sheets/Bad.json"), std::string::npos);
}

TEST(SpriteImageTest, SvgRastersAreMadeAtTheDrawnSizeAndCachedPerStep) {
  auto image = SpriteImage::fromSvg(testing::squareSvg("#ff8800", 64), "square");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width(), 64);
  auto one = image->rasterFor(1);
  EXPECT_EQ(one->width(), 64);
  EXPECT_EQ(image->rasterFor(1), one);
  // Close sizes share a raster; a raster is never smaller than asked for.
  auto a = image->rasterFor(1.05f), b = image->rasterFor(1.1f);
  EXPECT_EQ(a, b);
  EXPECT_GE(a->width(), static_cast<int>(64 * 1.1f));
  auto big = image->rasterFor(4);
  EXPECT_EQ(big->width(), 256);
  EXPECT_TRUE(testing::near(big->pixel(128, 128), Color(1, 0x88 / 255.0f, 0)));
  // One raster for scale 1, one shared by 1.05 and 1.1, and one for 4. The count comes before the
  // extreme scales below, which may add more.
  EXPECT_EQ(image->cachedRasters(), 3u);
  // Absurd sizes are capped.
  EXPECT_LE(image->rasterFor(1e6f)->width(), SpriteImage::kMaxSide);
  EXPECT_GE(image->rasterFor(0)->width(), 1);
}

}  // namespace
}  // namespace engine
