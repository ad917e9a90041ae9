#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Bitmap;

// The interface font (DejaVu Sans, regular and bold) at pixel sizes: measuring for layout and
// rasterising white text with alpha for drawing.
class Font {
 public:
  static Font& instance();
  // Other font files; empty keeps the default.
  void setFiles(std::string regular, std::string bold);

  // False when the font files cannot be opened (then text measures zero and draws nothing).
  bool available();
  float measure(std::string_view text, float size, bool bold);
  float lineHeight(float size, bool bold);
  float ascent(float size, bool bold);
  // Height of a rasterised line of text (ascent plus descent).
  float height(float size, bool bold);
  // Null for empty text or when no font is available.
  std::shared_ptr<const Bitmap> rasterise(std::string_view text, int pixelSize, bool bold);

  // A line of text as glyph cells, for drawing from an atlas: each glyph is rasterised once per
  // size and kept (white with alpha, the line's full height), each cell placed at `x` pixels of
  // the line, which is as wide and high as `rasterise` would make it.
  struct GlyphCell {
    std::shared_ptr<const Bitmap> bitmap;
    int x = 0;
  };
  struct GlyphLine {
    std::vector<GlyphCell> cells;
    int width = 0, height = 0;
  };
  // Empty for empty text or when no font is available.
  GlyphLine layoutGlyphs(std::string_view text, int pixelSize, bool bold);
  size_t cachedGlyphs() const;
  // Glyphs kept before the cache starts again.
  static constexpr size_t kMaxGlyphs = 4096;

  static constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultBold =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

 private:
  Font();
  ~Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
