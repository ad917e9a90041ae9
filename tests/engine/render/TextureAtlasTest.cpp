/*
 * Checks that small pictures are packed into shared atlas pages, so that quads using different
 * pictures can be painted in one batch. Tests call place() for each picture and then finishPass(),
 * which gives changed pages a new id and returns whether the atlas ran out of room. The last test
 * goes through the queue and the painter instead, and reads the counts kept by a null backend.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/TextureAtlas.h"

namespace engine {
namespace {

std::shared_ptr<Bitmap> filled(int w, int h, const Color& c) {
  auto b = std::make_shared<Bitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->setPixel(x, y, c);
  return b;
}

TEST(TextureAtlasTest, PicturesShareAPageWithTheirOwnEdgeAround) {
  TextureAtlas atlas;
  auto red = filled(8, 4, Color::red()), blue = filled(5, 5, Color::blue());
  // One green corner on a blue picture lets the checks below tell the repeated corner from the
  // repeated edge.
  blue->setPixel(0, 0, Color::green());
  const auto a = atlas.place(*red), b = atlas.place(*blue);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->page, b->page);
  EXPECT_FALSE(a->uv.overlaps(b->uv));
  EXPECT_TRUE(atlas.place(*red)->uv == a->uv) << "placed once";
  const Bitmap& page = *b->page;
  // Turns the texture coordinate back into a page pixel; the added 0.5 rounds, since the cast
  // alone would cut 6.9999 down to 6.
  const int bx = static_cast<int>(b->uv.x * TextureAtlas::kPageSize + 0.5f);
  const int by = static_cast<int>(b->uv.y * TextureAtlas::kPageSize + 0.5f);
  EXPECT_EQ(page.pixel(bx, by), Color::green());
  EXPECT_EQ(page.pixel(bx - 1, by - 1), Color::green()) << "the corner is repeated outwards";
  // The picture is 5 wide, so its last column is bx + 4 and bx + 5 already lies in the border.
  EXPECT_EQ(page.pixel(bx + 5, by + 4), Color::blue()) << "and the far edge";
  const uint64_t before = page.id();
  EXPECT_FALSE(atlas.finishPass());
  EXPECT_NE(page.id(), before) << "a page that took pictures is uploaded again";
  const uint64_t settled = page.id();
  atlas.place(*red);
  atlas.finishPass();
  EXPECT_EQ(page.id(), settled) << "and one that took none is not";
}

TEST(TextureAtlasTest, LargePicturesAndAFullAtlasKeepTheirOwnTexture) {
  TextureAtlas atlas;
  auto large = filled(TextureAtlas::kMaxSide + 1, 4, Color::red());
  EXPECT_FALSE(atlas.place(*large));
  EXPECT_FALSE(atlas.finishPass()) << "too large is not a full atlas";
  std::vector<std::shared_ptr<Bitmap>> many;
  // Each picture takes a border pixel on both sides, hence the + 2, and only whole cells count
  // along each side of the page.
  const int perPage = (TextureAtlas::kPageSize / (TextureAtlas::kMaxSide + 2)) *
                      (TextureAtlas::kPageSize / (TextureAtlas::kMaxSide + 2));
  for (size_t k = 0; k < perPage * TextureAtlas::kMaxPages; ++k) {
    many.push_back(filled(TextureAtlas::kMaxSide, TextureAtlas::kMaxSide, Color::white()));
    ASSERT_TRUE(atlas.place(*many.back())) << k;
  }
  auto oneMore = filled(TextureAtlas::kMaxSide, TextureAtlas::kMaxSide, Color::white());
  EXPECT_FALSE(atlas.place(*oneMore));
  // True because a picture that would have fitted by size found no room, unlike the oversized one
  // above.
  EXPECT_TRUE(atlas.finishPass());
  atlas.clear();
  EXPECT_TRUE(atlas.place(*oneMore));
  EXPECT_EQ(atlas.pictureCount(), 1u);
}

// Sorting interleaves pictures (the farm's rows alternate soil, crops and grass); from the atlas
// they still paint as one batch.
TEST(TextureAtlasTest, InterleavedPicturesPaintInOneBatch) {
  std::vector<std::shared_ptr<const SpriteImage>> images;
  for (const Color& c : {Color::red(), Color::green(), Color::blue()}) {
    images.push_back(SpriteImage::fromBitmap(filled(16, 16, c)));
  }
  RenderQueue queue;
  for (int k = 0; k < 30; ++k) {
    const Vec2 corners[4] = {
        {10.0f * k, 10}, {10.0f * k + 8, 10}, {10.0f * k + 8, 18}, {10.0f * k, 18}};
    // Neighbouring quads never use the same picture, so with separate textures every quad would
    // need a batch of its own.
    queue.submitScreenQuad(corners, Color::white(), images[k % 3]);
  }
  queue.sort();
  NullRenderBackend backend;
  Painter painter;
  painter.paint(queue, backend, {}, Color::black());
  EXPECT_EQ(backend.batches(), 1u);
  // 30 quads of two triangles each.
  EXPECT_EQ(backend.triangles(), 60u);
  EXPECT_EQ(painter.atlas().pictureCount(), 3u);
}

}  // namespace
}  // namespace engine
