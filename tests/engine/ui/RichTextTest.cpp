/*
 * Checks parseRichText by comparing the whole list of runs for a tagged string with a list built
 * by hand, and plainText by the string it returns. The small builders start from a default TextRun
 * and set the few fields their kind of run needs, so each table row reads as input and expected
 * runs. PrintTo turns a run into readable text when a comparison fails.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/RichText.h"

namespace engine {

// gtest finds this by argument-dependent lookup, so it has to stay in namespace engine and outside
// the unnamed namespace below.
void PrintTo(const TextRun& r, std::ostream* os) {
  // Indexed by the numeric value of the kind, so the names must keep the order of the enum.
  static const char* kinds[] = {"Text", "Sprite", "Break"};
  *os << kinds[static_cast<int>(r.kind)] << "{\"" << r.text << "\" " << r.color.toHex() << " size "
      << r.size << (r.bold ? " bold" : "") << " name '" << r.spriteName << "' index "
      << r.spriteIndex << "}";
}

namespace {

const Color kBase{0.2f, 0.2f, 0.2f, 1};
const Color kPink = *Color::fromHex("#E895B5");
const Color kGold = *Color::fromHex("#FDBF6C");

// Size 0 marks a run outside any size tag. A positive size is absolute and a negative one is a
// share: `<size=50%>` alone gives -0.5, but inside `<size=40>` it resolves to 40 * 0.5 = 20.
TextRun text(std::string t, Color c = kBase, float size = 0, bool bold = false) {
  TextRun r;
  r.text = std::move(t);
  r.color = c;
  r.size = size;
  r.bold = bold;
  return r;
}
TextRun spriteNamed(std::string name, Color c = kBase) {
  TextRun r;
  r.kind = TextRun::Kind::Sprite;
  r.spriteName = std::move(name);
  r.color = c;
  return r;
}
TextRun spriteAt(int index, Color c = kBase) {
  TextRun r;
  r.kind = TextRun::Kind::Sprite;
  r.spriteIndex = index;
  r.color = c;
  return r;
}
TextRun lineBreak(Color c = kBase) {
  TextRun r;
  r.kind = TextRun::Kind::LineBreak;
  r.color = c;
  return r;
}

TEST(RichTextTest, TaggedStringsGiveTheirRuns) {
  struct Case {
    const char* input;
    std::vector<TextRun> runs;
  };
  // Colour tags nest like a stack: after the inner `</color>` the text is pink again, after the
  // outer one it is back to kBase. Sprites take the colour in force where they stand, and "\r\n"
  // counts as one break.
  const Case cases[] = {
      {"Hello", {text("Hello")}},
      {"", {}},
      {"Repairs\n250<sprite name=Icon_Coin>",
       {text("Repairs"), lineBreak(), text("250"), spriteNamed("Icon_Coin")}},
      {"+75<sprite=7>", {text("+75"), spriteAt(7)}},
      {"<color=#E895B5>3<sprite name=Heart_Icon>",
       {text("3", kPink), spriteNamed("Heart_Icon", kPink)}},
      {"<color=#FDBF6C>120</color> left", {text("120", kGold), text(" left")}},
      {"<color=#E895B5>a<color=#FDBF6C>b</color>c</color>d",
       {text("a", kPink), text("b", kGold), text("c", kPink), text("d")}},
      {"<sprite name=\"Icon_Coin\"> and <sprite index=2>",
       {spriteNamed("Icon_Coin"), text(" and "), spriteAt(2)}},
      {"one<br>two", {text("one"), lineBreak(), text("two")}},
      {"<b>Bold</b> plain", {text("Bold", kBase, 0, true), text(" plain")}},
      {"<size=48>Big</size><size=50%>half</size>",
       {text("Big", kBase, 48), text("half", kBase, -0.5f)}},
      {"<size=40><size=50%>x</size></size>", {text("x", kBase, 20)}},
      {"<color=red>R</color>", {text("R", Color(1, 0, 0))}},
      // Anything that is not a known, well-formed tag stays as it was written.
      {"a < b > c", {text("a < b > c")}},
      {"<unknown>x", {text("<unknown>x")}},
      {"<color=#XYZ>x", {text("<color=#XYZ>x")}},
      {"<sprite=>", {text("<sprite=>")}},
      {"<sprite=-1>", {text("<sprite=-1>")}},
      {"</color>x", {text("</color>x")}},
      {"<color=#fff", {text("<color=#fff")}},
      {"<<b>x</b>", {text("<"), text("x", kBase, 0, true)}},
      {"line\r\nnext", {text("line"), lineBreak(), text("next")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(parseRichText(c.input, kBase), c.runs);
  }
}

TEST(RichTextTest, PlainTextDropsTagsAndSprites) {
  // A sprite leaves nothing behind, not even a space, while the line break stays as "\n".
  EXPECT_EQ(plainText("<color=#FDBF6C>Free </color><sprite name=Icon_Coin>\nnow"), "Free \nnow");
  EXPECT_EQ(plainText("5 < 6"), "5 < 6");
}

}  // namespace
}  // namespace engine
