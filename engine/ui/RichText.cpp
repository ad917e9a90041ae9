/*
 * Splits label text into styled runs in one pass from left to right. parseRichText() finds tag
 * candidates and line breaks, and TagReader applies a recognised tag by changing the shared Style
 * or by adding a run to the output. A rejected tag changes nothing, and its characters go on as
 * plain text. Text takes the style that is current when it is appended.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>

namespace engine {
namespace {

// Open tags. The last entry of a stack is in force, and an empty stack means the base colour or
// the label's own size. Bold is a depth, so in "<b><b>x</b>y</b>" the y is still bold.
struct Style {
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
};

std::string_view trimQuotes(std::string_view v) {
  // Needs two characters, so that a lone quote is not taken as both the opening and the closing
  // one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

std::optional<Color> namedColor(std::string_view name) {
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"black", {0, 0, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"orange", {1, 0.5f, 0, 1}},
      {"purple", {0.63f, 0.125f, 0.94f, 1}},
      {"red", {1, 0, 0, 1}},
      {"white", {1, 1, 1, 1}},
      {"yellow", {1, 1, 0, 1}},
  };
  for (const Named& n : kNames) {
    if (n.name == name) return n.color;
  }
  return std::nullopt;
}

std::optional<int> wholeNumber(std::string_view v) {
  int n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole view must be consumed, so "7x" is refused, as are negative values and an empty view.
  if (ec != std::errc() || end != v.data() + v.size() || n < 0) return std::nullopt;
  return n;
}

std::optional<float> number(std::string_view v) {
  float f = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // Written as !(f > 0) so that NaN is refused along with zero and negatives.
  if (ec != std::errc() || end != v.data() + v.size() || !(f > 0)) return std::nullopt;
  return f;
}

// Reads one tag's body (between '<' and '>'); false when it is not a recognised tag.
class TagReader {
 public:
  // Holds references to the style and the output, so both must outlive the reader.
  TagReader(Style& style, std::vector<TextRun>& out, const Color& base)
      : style_(style), out_(out), base_(base) {}

  bool apply(std::string_view tag) {
    if (tag == "b") return ++style_.bold, true;
    // A closing tag with nothing open is refused and so stays visible as text.
    if (tag == "/b") return style_.bold > 0 ? (--style_.bold, true) : false;
    if (tag == "br") return lineBreak(), true;
    if (tag == "/color") return pop(style_.colors);
    if (tag == "/size") return pop(style_.sizes);
    if (tag.starts_with("color=")) return color(trimQuotes(tag.substr(6)));
    if (tag.starts_with("size=")) return size(trimQuotes(tag.substr(5)));
    if (tag.starts_with("sprite")) return sprite(tag.substr(6));
    return false;
  }

  void lineBreak() {
    TextRun r;
    r.kind = TextRun::Kind::LineBreak;
    r.color = currentColor();
    out_.push_back(std::move(r));
  }

  Color currentColor() const { return style_.colors.empty() ? base_ : style_.colors.back(); }

 private:
  template <class T>
  static bool pop(std::vector<T>& stack) {
    if (stack.empty()) return false;
    stack.pop_back();
    return true;
  }

  bool color(std::string_view v) {
    std::optional<Color> c = v.starts_with('#') ? Color::fromHex(v) : namedColor(v);
    if (!c) return false;
    style_.colors.push_back(*c);
    return true;
  }

  bool size(std::string_view v) {
    if (v.ends_with('%')) {
      auto pct = number(v.substr(0, v.size() - 1));
      if (!pct) return false;
      // Zero stands for no open size. "50%" gives -0.5 at the top level, 20 inside a size of 40,
      // and -0.25 inside another 50%, since the sign carries through the product.
      const float current = style_.sizes.empty() ? 0 : style_.sizes.back();
      // Absolute stays absolute; a fraction of the label's size stays a (negative) fraction.
      style_.sizes.push_back(current != 0 ? current * (*pct / 100) : -(*pct / 100));
      return true;
    }
    auto n = number(v);
    if (!n) return false;
    style_.sizes.push_back(*n);
    return true;
  }

  // After "sprite": "=7", " index=7", " name=Icon" or " name=\"Icon\"".
  bool sprite(std::string_view rest) {
    // The run is built locally and added only once its attribute has parsed, so a malformed tag
    // leaves no half-filled sprite behind.
    TextRun r;
    r.kind = TextRun::Kind::Sprite;
    r.color = currentColor();
    if (rest.starts_with('=')) {
      auto n = wholeNumber(trimQuotes(rest.substr(1)));
      if (!n) return false;
      r.spriteIndex = *n;
    } else if (rest.starts_with(" name=")) {
      const std::string_view name = trimQuotes(rest.substr(6));
      // Spaces or quotes left after trimming mean further attributes or unbalanced quotes, which
      // make the tag malformed.
      if (name.empty() || name.find_first_of(" \"'") != std::string_view::npos) return false;
      r.spriteName = std::string(name);
    } else if (rest.starts_with(" index=")) {
      auto n = wholeNumber(trimQuotes(rest.substr(7)));
      if (!n) return false;
      r.spriteIndex = *n;
    } else {
      return false;
    }
    out_.push_back(std::move(r));
    return true;
  }

  Style& style_;
  std::vector<TextRun>& out_;
  Color base_;
};

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const Color& baseColor) {
  std::vector<TextRun> out;
  Style style;
  TagReader tags(style, out, baseColor);
  auto appendText = [&](std::string_view piece) {
    if (piece.empty()) return;
    const Color c = tags.currentColor();
    const float size = style.sizes.empty() ? 0 : style.sizes.back();
    const bool bold = style.bold > 0;
    // Literal text arrives in pieces, because a rejected '<' starts a new one; joining equal
    // styles makes it one run again. A sprite or line break in between keeps its neighbours apart.
    if (!out.empty()) {
      TextRun& last = out.back();
      if (last.kind == TextRun::Kind::Text && last.color == c && last.size == size &&
          last.bold == bold) {
        last.text.append(piece);
        return;
      }
    }
    TextRun r;
    r.text = std::string(piece);
    r.color = c;
    r.size = size;
    r.bold = bold;
    out.push_back(std::move(r));
  };
  size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (ch == '\n') {
      tags.lineBreak();
      ++i;
      continue;
    }
    // Carriage returns are dropped, so "\r\n" yields a single break.
    if (ch == '\r') {
      ++i;
      continue;
    }
    if (ch == '<') {
      const size_t close = text.find('>', i + 1);
      // A second '<' before the '>' means that this one opens no tag: in "1 < 2 <b>" the first '<'
      // stays text and the <b> is still read.
      const size_t nextOpen = text.find('<', i + 1);
      if (close != std::string_view::npos &&
          (nextOpen == std::string_view::npos || close < nextOpen) &&
          tags.apply(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    // Plain text up to the next tag candidate or line break.
    size_t end = text.find_first_of("<\n\r", i + 1);
    if (end == std::string_view::npos) end = text.size();
    appendText(text.substr(i, end - i));
    i = end;
  }
  return out;
}

std::string plainText(std::string_view text) {
  std::string out;
  // The base colour has no effect here, as just the text and the breaks are read.
  for (const TextRun& r : parseRichText(text, Color::white())) {
    if (r.kind == TextRun::Kind::Text) out += r.text;
    if (r.kind == TextRun::Kind::LineBreak) out += '\n';
  }
  return out;
}

}  // namespace engine
