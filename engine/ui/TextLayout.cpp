/*
 * Turns styled runs into positioned pieces in three steps. The runs are first cut into measured
 * atoms, the atoms are then placed on lines from left to right, and finally the finished lines get
 * their baselines and alignment and are emitted as pieces. Vertical positions have to wait for the
 * last step, since a line's height depends on its tallest atom. The steps share the current line
 * and its pen position.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheet.h"

namespace engine {
namespace {

// One unbreakable piece: a word, a run of spaces, a sprite or a line break.
struct Atom {
  enum class Kind { Word, Space, Sprite, Break } kind = Kind::Word;
  std::string text;
  std::shared_ptr<const Sprite> sprite;
  Color color;
  float size = 0;
  bool bold = false;
  float width = 0;
};

// Reads the byte count of a character from the high bits of its first byte: 0xC3 >> 5 is 6, so two
// bytes. A byte that cannot start a character counts as one, so callers keep advancing.
size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Good for a single run(), since atoms and lines pile up in its fields. It holds the settings by
// reference, so they must outlive it.
class Layouter {
 public:
  explicit Layouter(const TextLayoutSettings& s) : s_(s), font_(Font::instance()) {}

  TextLayout run(const std::vector<TextRun>& runs) {
    for (const TextRun& r : runs) split(r);
    for (const Atom& a : atoms_) place(a);
    // Closes the last line even when nothing is on it, so a layout has at least one line.
    finishLine();
    return align();
  }

 private:
  struct Line {
    std::vector<Atom> atoms;
    float width = 0;  // without trailing spaces
  };

  // A positive run size is absolute, a negative one a factor of the label's size, and zero means
  // the label's size. With a label size of 36, -0.5 gives 18.
  float sizeOf(const TextRun& r) const {
    if (r.size > 0) return r.size;
    if (r.size < 0) return -r.size * s_.fontSize;
    return s_.fontSize;
  }

  std::shared_ptr<const Sprite> findSprite(const TextRun& r) const {
    // The label's own sheet goes first; the fallback is asked only for sprites that one lacks. An
    // index of 0 or more takes precedence over the name.
    for (const SpriteSheet* sheet : {s_.sheet, s_.fallbackSheet}) {
      if (sheet == nullptr) continue;
      auto sprite = r.spriteIndex >= 0 ? sheet->at(r.spriteIndex) : sheet->find(r.spriteName);
      if (sprite) return sprite;
    }
    return nullptr;
  }

  void split(const TextRun& r) {
    Atom base;
    base.color = r.color;
    base.size = sizeOf(r);
    base.bold = r.bold || s_.bold;
    if (r.kind == TextRun::Kind::LineBreak) {
      base.kind = Atom::Kind::Break;
      atoms_.push_back(base);
      return;
    }
    if (r.kind == TextRun::Kind::Sprite) {
      base.sprite = findSprite(r);
      if (!base.sprite) return;
      base.kind = Atom::Kind::Sprite;
      const Vec2 px = base.sprite->pixelSize();
      // The height is the font's ascent and the width follows the aspect: a 64 x 32 sprite at
      // ascent 30 is 60 wide. A sprite without height gets width 0 instead of a division by zero.
      base.width = px.y > 0 ? font_.ascent(base.size, base.bold) * px.x / px.y : 0;
      atoms_.push_back(base);
      return;
    }
    const std::string& t = r.text;
    size_t i = 0;
    while (i < t.size()) {
      // Only ' ' separates words; a tab stays inside its word. "ab  cd" becomes a word, one space
      // atom of two characters, and a word.
      const bool space = t[i] == ' ';
      size_t j = i;
      while (j < t.size() && (t[j] == ' ') == space) ++j;
      Atom a = base;
      a.kind = space ? Atom::Kind::Space : Atom::Kind::Word;
      a.text = t.substr(i, j - i);
      a.width = font_.measure(a.text, a.size, a.bold);
      atoms_.push_back(std::move(a));
      i = j;
    }
  }

  bool wraps() const { return s_.wrap && s_.width > 0; }

  void place(const Atom& a) {
    if (a.kind == Atom::Kind::Break) {
      // Must be set before finishLine(), which stores it with the line and clears it.
      breakSize_ = a.size;
      finishLine();
      return;
    }
    if (a.kind == Atom::Kind::Space) {
      if (line_.atoms.empty() && wrapped_) return;  // a wrapped line starts at its first word
      append(a);
      return;
    }
    // With a width of 100 and the pen at 80, a word 30 wide would end at 110 and so opens a new
    // line. An empty line is not finished here, as that would leave a blank one.
    if (wraps() && x_ + a.width > s_.width && !line_.atoms.empty()) {
      finishLine();
      // Set after finishLine(), which resets it. Spaces after an explicit break keep their place
      // because the flag is then false.
      wrapped_ = true;
    }
    // Only words are split; a sprite wider than the line is placed whole.
    if (wraps() && a.kind == Atom::Kind::Word && a.width > s_.width) {
      splitWord(a);
      return;
    }
    append(a);
  }

  // A word longer than the line goes on between characters.
  void splitWord(const Atom& a) {
    size_t i = 0;
    while (i < a.text.size()) {
      size_t j = i, fits = i;
      while (j < a.text.size()) {
        // The clamp keeps a character cut short at the end of the text from reaching past it.
        const size_t next =
            std::min(a.text.size(), j + utf8Length(static_cast<unsigned char>(a.text[j])));
        // The first character of a line goes on even when it alone is too wide.
        if (x_ + font_.measure(std::string_view(a.text).substr(i, next - i), a.size, a.bold) >
                s_.width &&
            (fits > i || !line_.atoms.empty())) {
          break;
        }
        j = next;
        fits = j;
      }
      if (fits == i) {
        if (!line_.atoms.empty()) {
          finishLine();
          wrapped_ = true;
          continue;
        }
        fits = std::min(a.text.size(), i + utf8Length(static_cast<unsigned char>(a.text[i])));
      }
      Atom part = a;
      part.text = a.text.substr(i, fits - i);
      part.width = font_.measure(part.text, part.size, part.bold);
      append(part);
      i = fits;
      // The last part leaves its line open, so following atoms continue there. Seven characters of
      // 30 units each in a width of 100 go 3, 3 and 1.
      if (i < a.text.size()) {
        finishLine();
        wrapped_ = true;
      }
    }
  }

  void append(const Atom& a) {
    line_.atoms.push_back(a);
    x_ += a.width;
    // x_ also counts trailing spaces, while the line's width stops at its last word or sprite, so
    // such spaces do not shift centred or right-aligned text.
    if (a.kind != Atom::Kind::Space) line_.width = x_;
  }

  void finishLine() {
    lines_.push_back(std::move(line_));
    // Kept in step with lines_, one entry per line. align() reads it to give a line without atoms
    // its height.
    lineBreakSizes_.push_back(breakSize_ > 0 ? breakSize_ : s_.fontSize);
    line_ = Line{};
    x_ = 0;
    wrapped_ = false;
    breakSize_ = 0;
  }

  TextLayout align() {
    TextLayout out;
    // A trailing empty line from a final break still counts, as editors show it.
    out.lineCount = static_cast<int>(lines_.size());
    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    // Without a width limit the widest line serves as the box, so the lines still align with one
    // another.
    const float boxWidth = s_.width > 0 ? s_.width : widest;
    float y = 0;
    std::vector<float> tops;
    for (size_t li = 0; li < lines_.size(); ++li) {
      const Line& line = lines_[li];
      float ascent = 0, height = 0;
      if (line.atoms.empty()) {
        ascent = font_.ascent(lineBreakSizes_[li], s_.bold);
        height = font_.lineHeight(lineBreakSizes_[li], s_.bold);
      }
      for (const Atom& a : line.atoms) {
        // The largest ascent sets the baseline, so text of mixed sizes stands on one line.
        ascent = std::max(ascent, font_.ascent(a.size, a.bold));
        height = std::max(height, font_.lineHeight(a.size, a.bold));
      }
      const float baseline = y + ascent;
      // For a box of 100 and a line of 60, centring gives 20 and right alignment 40.
      const float left = s_.horizontal < 0 ? 0
                                           : (s_.horizontal == 0 ? (boxWidth - line.width) / 2
                                                                 : boxWidth - line.width);
      emit(line, static_cast<int>(li), left, baseline, out);
      // Line spacing applies between lines, not after the last: three lines of 40 at 1.5 take 60 +
      // 60 + 40 = 160.
      y += height * (li + 1 < lines_.size() ? s_.lineSpacing : 1);
    }
    out.size = {widest, y};
    if (s_.height > 0 && s_.vertical != 1) {
      // Text 160 high in a height of 200 moves down by 20 for the middle and 40 for the bottom.
      // Taller text gets a negative shift and rises above the top edge.
      const float shift = s_.vertical == 0 ? (s_.height - y) / 2 : s_.height - y;
      for (TextPiece& p : out.pieces) p.box.y += shift;
    }
    return out;
  }

  // Neighbouring atoms of one style become one text piece.
  void emit(const Line& line, int index, float left, float baseline, TextLayout& out) {
    float x = left;
    // Trailing spaces do not draw.
    size_t end = line.atoms.size();
    while (end > 0 && line.atoms[end - 1].kind == Atom::Kind::Space) --end;
    for (size_t i = 0; i < end; ++i) {
      const Atom& a = line.atoms[i];
      if (a.kind == Atom::Kind::Sprite) {
        const float h = font_.ascent(a.size, a.bold);
        TextPiece p;
        p.kind = TextPiece::Kind::Sprite;
        p.sprite = a.sprite;
        p.box = {x, baseline - h, a.width, h};
        p.color = a.color;
        p.size = a.size;
        p.line = index;
        out.pieces.push_back(std::move(p));
        x += a.width;
        continue;
      }
      TextPiece* last = out.pieces.empty() ? nullptr : &out.pieces.back();
      // The last piece may belong to the previous line, hence the line check. The small tolerance
      // absorbs rounding in the summed widths.
      if (last != nullptr && last->kind == TextPiece::Kind::Text && last->line == index &&
          last->color == a.color && last->size == a.size && last->bold == a.bold &&
          std::abs(last->box.xMax() - x) < 1e-3f) {
        last->text += a.text;
        last->box.width += a.width;
      } else if (a.kind == Atom::Kind::Word || i + 1 < end) {
        TextPiece p;
        p.text = a.text;
        p.box = {x, baseline - font_.ascent(a.size, a.bold), a.width, font_.height(a.size, a.bold)};
        p.color = a.color;
        p.size = a.size;
        p.bold = a.bold;
        p.line = index;
        out.pieces.push_back(std::move(p));
      }
      x += a.width;
    }
  }

  const TextLayoutSettings& s_;
  Font& font_;
  std::vector<Atom> atoms_;
  std::vector<Line> lines_;
  std::vector<float> lineBreakSizes_;
  Line line_;
  // Pen position on the current line, trailing spaces included.
  float x_ = 0;
  // True while the current line was begun by wrapping rather than by a break or the start of the
  // text.
  bool wrapped_ = false;
  float breakSize_ = 0;
};

}  // namespace

TextLayout layoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings) {
  return Layouter(settings).run(runs);
}

}  // namespace engine
