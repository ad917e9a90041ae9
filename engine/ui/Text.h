#pragma once

#include <string>

#include "engine/content/AssetRef.h"
#include "engine/content/EnumNames.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class TextAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAlignment, "TopLeft", "Top", "TopRight", "Left", "Center", "Right",
                  "BottomLeft", "Bottom", "BottomRight");

namespace engine {

// A rich-text label (see RichText.h for the tags) laid out inside its rectangle: aligned, wrapped
// at spaces when `wrap` is set, with inline sprites from `sheet` (or the default sheet) by name or
// index. `fontSize` is in canvas units.
class Text : public Graphic {
 public:
  template <class V>
  void fields(V& v) {
    v("text", text_);
    v("color", color);
    v("fontSize", fontSize_);
    v("bold", bold_);
    v("alignment", alignment_);
    v("wrap", wrap_);
    v("lineSpacing", lineSpacing_);
    v("richText", richText_);
    v("raycastTarget", raycastTarget);
    v("sheet", sheet_);
    v("fitToRect", fitToRect_);
  }

  Text() { raycastTarget = false; }
  Text(const Text&) = default;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  bool bold() const { return bold_; }
  void setBold(bool bold);
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment a);
  bool wrap() const { return wrap_; }
  void setWrap(bool wrap);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);
  bool richText() const { return richText_; }
  void setRichText(bool rich);
  void setSheet(AssetRef<SpriteSheet> sheet);
  // Shrinks the font below `fontSize` as far as needed for the text to stay inside the rectangle.
  bool fitToRect() const { return fitToRect_; }
  void setFitToRect(bool fit);

  // The sheet that labels without one of their own use for inline sprites.
  static void setDefaultSheet(AssetRef<SpriteSheet> sheet);
  static const AssetRef<SpriteSheet>& defaultSheet();

  // The layout for the current rectangle (computed when something changed).
  const TextLayout& layout();
  // Size the text needs when laid out within `width` (no limit when width <= 0).
  Vec2 preferredSize(float width = 0);

  void draw(UiDrawContext& context) override;

 private:
  TextLayoutSettings settings(float width) const;
  void changed() { dirty_ = true; }

  std::string text_;
  float fontSize_ = 36;
  bool bold_ = false;
  TextAlignment alignment_ = TextAlignment::TopLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1;
  bool richText_ = true;
  AssetRef<SpriteSheet> sheet_;
  bool fitToRect_ = false;

  TextLayout layout_;
  bool dirty_ = true;
  Vec2 laidOutSize_;
  Color laidOutColor_;
};

}  // namespace engine
