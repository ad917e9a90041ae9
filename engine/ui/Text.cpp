/*
 * Keeps a label's laid-out text cached and draws it through the render queue. The setters only
 * mark the cache stale. layout() rebuilds it when that mark, the rectangle's size or the base
 * colour calls for it, and draw() asks layout() for the pieces before mapping their boxes to the
 * screen. preferredSize() runs the same layout code but leaves the cache alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text, "Text") {}

namespace {

AssetRef<SpriteSheet>& defaultSheetRef() {
  static AssetRef<SpriteSheet> sheet;
  return sheet;
}

// Alpha is kept out of the layout, so fading a label does not lay it out again; draw() applies
// color.a itself.
Color opaque(Color c) {
  c.a = 1;
  return c;
}

}  // namespace

void Text::setText(std::string text) {
  // Setting the same text every frame costs no new layout.
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void Text::setFontSize(float size) {
  fontSize_ = size;
  changed();
}

void Text::setBold(bool bold) {
  bold_ = bold;
  changed();
}

void Text::setAlignment(TextAlignment a) {
  alignment_ = a;
  changed();
}

void Text::setWrap(bool wrap) {
  wrap_ = wrap;
  changed();
}

void Text::setLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  changed();
}

void Text::setRichText(bool rich) {
  richText_ = rich;
  changed();
}

void Text::setSheet(AssetRef<SpriteSheet> sheet) {
  sheet_ = std::move(sheet);
  changed();
}

void Text::setFitToRect(bool fit) {
  fitToRect_ = fit;
  changed();
}

void Text::setDefaultSheet(AssetRef<SpriteSheet> sheet) { defaultSheetRef() = std::move(sheet); }
const AssetRef<SpriteSheet>& Text::defaultSheet() { return defaultSheetRef(); }

TextLayoutSettings Text::settings(float width) const {
  TextLayoutSettings s;
  // A zero or negative font size is laid out as 1.
  s.fontSize = fontSize_ > 0 ? fontSize_ : 1;
  s.bold = bold_;
  s.width = width;
  s.wrap = wrap_;
  s.lineSpacing = lineSpacing_;
  // The enumerators run row by row, three to a row, and this arithmetic depends on that order.
  // Right is 5, so horizontal is 5 % 3 - 1 = 1 and vertical is 1 - 5 / 3 = 0: right, middle.
  const int a = static_cast<int>(alignment_);
  s.horizontal = a % 3 - 1;
  s.vertical = 1 - a / 3;
  s.sheet = sheet_.get();
  s.fallbackSheet = defaultSheetRef().get();
  return s;
}

namespace {
std::vector<TextRun> runsOf(const std::string& text, bool rich, const Color& base) {
  if (rich) return parseRichText(text, base);
  // Without tags only line breaks are read.
  std::vector<TextRun> runs;
  size_t start = 0;
  while (start <= text.size()) {
    // find() gives npos after the last break, and min turns that into the end of the text.
    // "a\n\nb" yields a, two breaks, then b.
    const size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) runs.push_back({TextRun::Kind::Text, text.substr(start, end - start), base});
    if (end == text.size()) break;
    runs.push_back({TextRun::Kind::LineBreak, {}, base});
    start = end + 1;
  }
  return runs;
}
}  // namespace

const TextLayout& Text::layout() {
  const RectTransform* rt = rectTransform();
  const Vec2 size = rt != nullptr ? rt->size() : Vec2{};
  const Color base = opaque(color);
  if (dirty_ || size != laidOutSize_ || base != laidOutColor_) {
    TextLayoutSettings s = settings(size.x);
    s.height = size.y;
    const std::vector<TextRun> runs = runsOf(text_, richText_, base);
    layout_ = layoutText(runs, s);
    // Text scales with its font size, so a few shrinking passes settle on a size that fits.
    for (int pass = 0; fitToRect_ && pass < 4 && size.x > 0 && size.y > 0; ++pass) {
      const Vec2 need = layout_.size;
      if (need.x <= size.x && need.y <= size.y) break;
      // The tighter axis decides. Text needing 125 x 50 in a 100 x 50 rectangle gives 0.8, so size
      // 36 becomes 36 * 0.8 * 0.98, about 28.2.
      const float scale =
          std::min(need.x > 0 ? size.x / need.x : 1, need.y > 0 ? size.y / need.y : 1);
      s.fontSize = std::max(s.fontSize * scale * 0.98f, 1.0f);
      layout_ = layoutText(runs, s);
    }
    laidOutSize_ = size;
    laidOutColor_ = base;
    dirty_ = false;
  }
  return layout_;
}

Vec2 Text::preferredSize(float width) {
  return layoutText(runsOf(text_, richText_, opaque(color)), settings(width)).size;
}

void Text::draw(UiDrawContext& context) {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr || text_.empty()) return;
  const float alpha = color.a * tint.a * context.alpha;
  if (alpha <= 0) return;
  const TextLayout& l = layout();
  const Rect r = rt->rect();
  const Transform& t = transform();
  const float pixelScale = std::abs(t.lossyScale().y);
  for (const TextPiece& p : l.pieces) {
    // Boxes count y downwards from the top, the rectangle upwards. With yMax 100, a box at y 10
    // and 20 high spans 90 down to 70.
    const float left = r.x + p.box.x, top = r.yMax() - p.box.y;
    const float right = left + p.box.width, bottom = top - p.box.height;
    const Vec2 corners[4] = {
        t.transformPoint(Vec2{left, bottom}).xy(), t.transformPoint(Vec2{right, bottom}).xy(),
        t.transformPoint(Vec2{right, top}).xy(), t.transformPoint(Vec2{left, top}).xy()};
    // The tint's alpha is left at 1 here because `alpha` already contains it.
    Color c = p.color * Color(tint.r, tint.g, tint.b, 1);
    c.a *= alpha;
    if (c.a <= 0) continue;
    if (p.kind == TextPiece::Kind::Text) {
      const int px = static_cast<int>(std::lround(p.size * pixelScale));
      context.queue.submitScreenText(corners, p.text, px, p.bold, c);
    } else if (p.sprite && p.sprite->image()) {
      // Sprites keep their own colours; only the fade reaches them.
      context.queue.submitScreenQuad(corners, Color(1, 1, 1, c.a), p.sprite->image(),
                                     p.sprite->uvRect());
    }
  }
}

}  // namespace engine
