/*
 * Runs tagged strings through parseRichText and layoutText and checks the pieces that come out:
 * their text, boxes, line count and total size. The fixture supplies fixed settings and a sheet
 * with one sprite. Expected positions are worked out from the same Font that does the measuring,
 * so no pixel numbers depend on one font build.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // The expectations need real glyph metrics; a skip in SetUp also keeps the test body from
  // running.
  void SetUp() override {
    if (!Font::instance().available()) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  // Width 0 means no wrapping. Horizontal -1, 0, 1 is left, centre, right; vertical 1, 0, -1 is
  // top, middle, bottom, which matters once height exceeds the text.
  TextLayout lay(const std::string& text, float width, int horizontal = -1, int vertical = 1,
                 float height = 0) {
    TextLayoutSettings s;
    s.fontSize = 20;
    s.width = width;
    s.height = height;
    s.horizontal = horizontal;
    s.vertical = vertical;
    s.sheet = &sheet;
    return layoutText(parseRichText(text, Color::white()), s);
  }
  float width(const std::string& t) { return Font::instance().measure(t, 20, false); }

  // The image is 64 by 32, and this 2:1 shape is what the inline sprite test relies on when it
  // expects a width of twice the ascent.
  SpriteSheet sheet = [] {
    SpriteSheet s;
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32'><rect width='64' "
        "height='32'/></svg>";
    s.add(std::make_shared<Sprite>(SpriteImage::fromSvg(svg, "coin"), Vec2{0.5f, 0.5f}, 100,
                                   "Icon_Coin"));
    return s;
  }();
};

TEST_F(TextLayoutTest, OneLineMergesWordsOfOneStyle) {
  const TextLayout l = lay("Hello world", 0);
  EXPECT_EQ(l.lineCount, 1);
  ASSERT_EQ(l.pieces.size(), 1u);
  EXPECT_EQ(l.pieces[0].text, "Hello world");
  EXPECT_NEAR(l.pieces[0].box.width, width("Hello world"), 2);
  EXPECT_FLOAT_EQ(l.pieces[0].box.x, 0);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndAligns) {
  // Room for "Hello" and 10 units more, too little for " world", so the second word must wrap.
  const float w = width("Hello") + 10;
  struct Case {
    int horizontal;
    float secondLineX;
  };
  for (const Case& c :
       {Case{-1, 0}, Case{0, (w - width("world")) / 2}, Case{1, w - width("world")}}) {
    SCOPED_TRACE(c.horizontal);
    const TextLayout l = lay("Hello world", w, c.horizontal);
    EXPECT_EQ(l.lineCount, 2);
    ASSERT_EQ(l.pieces.size(), 2u);
    // The space at the wrap belongs to neither piece; otherwise the centred and right-aligned
    // positions would be off by its width.
    EXPECT_EQ(l.pieces[0].text, "Hello");
    EXPECT_EQ(l.pieces[1].text, "world");
    EXPECT_NEAR(l.pieces[1].box.x, c.secondLineX, 1);
    EXPECT_GT(l.pieces[1].box.y, l.pieces[0].box.y);
  }
}

TEST_F(TextLayoutTest, LongWordsBreakBetweenCharacters) {
  const TextLayout l = lay("Supercalifragilistic", 60);
  EXPECT_GT(l.lineCount, 2);
  std::string joined;
  for (const TextPiece& p : l.pieces) {
    EXPECT_LE(p.box.width, 60.5f) << p.text;
    joined += p.text;
  }
  // Breaking inside a word may neither drop a character nor add a hyphen.
  EXPECT_EQ(joined, "Supercalifragilistic");
}

TEST_F(TextLayoutTest, LineBreaksAndVerticalAlignment) {
  const float lineHeight = Font::instance().lineHeight(20, false);
  const TextLayout top = lay("a\nb", 0);
  ASSERT_EQ(top.pieces.size(), 2u);
  EXPECT_EQ(top.lineCount, 2);
  EXPECT_NEAR(top.pieces[1].box.y - top.pieces[0].box.y, lineHeight, 0.5f);
  EXPECT_NEAR(top.size.y, 2 * lineHeight, 0.5f);
  const TextLayout bottom = lay("a\nb", 0, -1, -1, 200);
  // y grows downwards, so bottom alignment moves the text by all the spare height, 200 less two
  // lines, and middle alignment by half of it.
  EXPECT_NEAR(bottom.pieces[0].box.y - top.pieces[0].box.y, 200 - 2 * lineHeight, 0.5f);
  const TextLayout middle = lay("a\nb", 0, -1, 0, 200);
  EXPECT_NEAR(middle.pieces[0].box.y - top.pieces[0].box.y, (200 - 2 * lineHeight) / 2, 0.5f);
}

TEST_F(TextLayoutTest, InlineSpritesSitOnTheLineAndUnknownOnesAreLeftOut) {
  const float ascent = Font::instance().ascent(20, false);
  // The name and index 0 both lead to the one sprite in the sheet. The missing one yields no piece
  // and no gap, as the x checks below show.
  const TextLayout l = lay("+75<sprite name=Icon_Coin><sprite name=Missing><sprite=0>", 0);
  ASSERT_EQ(l.pieces.size(), 3u);
  EXPECT_EQ(l.pieces[0].text, "+75");
  for (int i = 1; i <= 2; ++i) {
    const TextPiece& s = l.pieces[static_cast<size_t>(i)];
    EXPECT_EQ(s.kind, TextPiece::Kind::Sprite);
    EXPECT_EQ(s.sprite, sheet.at(0));
    EXPECT_NEAR(s.box.height, ascent, 1e-3);
    EXPECT_NEAR(s.box.width, 2 * ascent, 1e-3);
  }
  EXPECT_NEAR(l.pieces[1].box.x, l.pieces[0].box.xMax(), 1e-3);
  EXPECT_NEAR(l.pieces[2].box.x, l.pieces[1].box.xMax(), 1e-3);
}

TEST_F(TextLayoutTest, StylesSplitPiecesAndSizesChangeLineHeight) {
  const TextLayout l = lay("<color=#FF0000>red</color> <size=40>big</size>", 0);
  // The untagged space between the two tags is a piece of its own, which is why "big" is at index
  // 2.
  ASSERT_EQ(l.pieces.size(), 3u);
  EXPECT_EQ(l.pieces[0].text, "red");
  EXPECT_EQ(l.pieces[0].color, Color(1, 0, 0));
  EXPECT_EQ(l.pieces[2].text, "big");
  EXPECT_FLOAT_EQ(l.pieces[2].size, 40);
  EXPECT_NEAR(l.size.y, Font::instance().lineHeight(40, false), 0.5f);
}

}  // namespace
}  // namespace engine
