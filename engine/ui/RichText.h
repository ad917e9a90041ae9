#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// One piece of a label after its tags are read: text in one style, an inline sprite, or a line
// break.
struct TextRun {
  enum class Kind { Text, Sprite, LineBreak };
  Kind kind = Kind::Text;
  std::string text;
  Color color;
  // 0: the label's size; above 0: in canvas units; below 0: that fraction of the label's size.
  float size = 0;
  bool bold = false;
  std::string spriteName;  // <sprite name=X>
  int spriteIndex = -1;    // <sprite=N>

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Reads the tags of a label: <color=#RRGGBB[AA]> or <color=name> ... </color>, <b> ... </b>,
// <size=N> ... </size>, <sprite name=X> (also name="X"), <sprite=N>, <br> and "\n". A tag that is
// not one of these, or is malformed, stays as literal text. Runs of the same style merge.
std::vector<TextRun> parseRichText(std::string_view text, const Color& baseColor);

// The text with every recognised tag removed and sprites dropped, as a reader would see it.
std::string plainText(std::string_view text);

}  // namespace engine
