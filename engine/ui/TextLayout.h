#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Rect.h"
#include "engine/ui/RichText.h"

namespace engine {

class Sprite;
class SpriteSheet;

struct TextLayoutSettings {
  float fontSize = 36;
  bool bold = false;
  float width = 0;   // 0: no wrapping limit
  float height = 0;  // used for vertical alignment only
  bool wrap = true;
  float lineSpacing = 1;
  int horizontal = 0;  // -1 left, 0 centre, 1 right
  int vertical = 1;    // 1 top, 0 middle, -1 bottom
  const SpriteSheet* sheet = nullptr;
  const SpriteSheet* fallbackSheet = nullptr;
};

// A run of text or a sprite placed in the label's rectangle. Boxes are in units of the label,
// relative to the rectangle's top-left corner, y growing downwards.
struct TextPiece {
  enum class Kind { Text, Sprite };
  Kind kind = Kind::Text;
  std::string text;
  std::shared_ptr<const Sprite> sprite;
  Rect box;
  Color color;
  float size = 0;
  bool bold = false;
  int line = 0;
};

struct TextLayout {
  std::vector<TextPiece> pieces;
  int lineCount = 0;
  Vec2 size;  // of the laid-out text
};

// Lays out runs: words are measured with the label's font; lines break at "\n" and <br>, and at
// spaces when wrapping (a word wider than the line is split between characters). Inline sprites
// are as tall as the font's ascent and keep their aspect. A sprite that the sheets do not have is
// left out.
TextLayout layoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

}  // namespace engine
