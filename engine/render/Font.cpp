/*
 * Opens one SDL_ttf font per whole pixel size and weight on first use and answers metrics,
 * whole-line rasters and glyph layouts from it. Calls that need a font go through Impl::at, which
 * starts the library when first needed and yields null after a failure, so each caller has its own
 * fallback. layoutGlyphs adds a second cache, of single glyph bitmaps, and places them with
 * kerning. Both caches are shared through the one instance, and changing the files empties them.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Bitmap.h"
#include "engine/render/SdlBitmap.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// The code points of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD.
std::vector<uint32_t> codePoints(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int length = b < 0x80         ? 1
                       : (b >> 5) == 6  ? 2
                       : (b >> 4) == 14 ? 3
                       : (b >> 3) == 30 ? 4
                                        : 0;
    // The lead byte keeps its payload bits and each continuation byte adds six: C3 A9 gives 3,
    // then 3 * 64 + 41 = 233, which is U+00E9. For length 0 the value is discarded below.
    uint32_t cp = length == 1   ? b
                  : length == 2 ? (b & 0x1Fu)
                  : length == 3 ? (b & 0x0Fu)
                                : (b & 0x07u);
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (c >> 6) == 2;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    out.push_back(valid ? cp : 0xFFFD);
    // A bad byte advances by one only, so a valid character right after a broken sequence is still
    // read.
    i += valid ? static_cast<size_t>(length) : 1;
  }
  return out;
}

bool blank(const Bitmap& b) {
  const size_t bytes = static_cast<size_t>(b.width()) * b.height() * 4;
  for (size_t i = 3; i < bytes; i += 4) {
    if (b.data()[i] != 0) return false;
  }
  return true;
}

}  // namespace

struct Font::Impl {
  std::string files[2] = {kDefaultRegular, kDefaultBold};
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  struct Glyph {
    std::shared_ptr<const Bitmap> bitmap;  // null for a glyph that draws nothing
    int left = 0;                          // of its cell from the pen
    int advance = 0;
  };
  std::map<std::tuple<int, bool, uint32_t>, Glyph> glyphs;
  bool initialised = false;
  bool failed = false;

  ~Impl() { closeAll(); }

  // Glyph bitmaps go along with the fonts because their key holds size, weight and code point but
  // not the file.
  void closeAll() {
    for (auto& [key, f] : fonts) {
      if (f != nullptr) TTF_CloseFont(f);
    }
    fonts.clear();
    glyphs.clear();
  }

  // The returned reference lasts until the cache is next cleared, which a later call may do when
  // it is full, so layoutGlyphs takes the bitmap and offsets before asking for the next glyph.
  const Glyph& glyph(TTF_Font* f, int size, bool bold, uint32_t cp) {
    const auto key = std::make_tuple(size, bold, cp);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    if (glyphs.size() >= kMaxGlyphs) glyphs.clear();
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &g.advance) == 0) {
      // Only a reach to the left of the pen moves the cell: minx -2 gives left -2, while minx 3
      // gives 0 because that gap is part of the cell.
      g.left = std::min(minx, 0);
    }
    // A cell as the renderer makes a line of one glyph: the line's height, the pen at its left.
    if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255})) {
      g.bitmap = bitmapFromSurface(s);
      SDL_FreeSurface(s);
    }
    // Spaces and the like keep their advance but no bitmap, so layoutGlyphs emits no cell for
    // them.
    if (g.bitmap && blank(*g.bitmap)) g.bitmap = nullptr;
    return glyphs.emplace(key, std::move(g)).first->second;
  }

  // One failure makes later calls return null without another attempt or log line, until setFiles
  // clears the flag.
  TTF_Font* at(int size, bool bold) {
    if (failed) return nullptr;
    if (!initialised) {
      if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        log::error(std::string("cannot start the font renderer: ") + TTF_GetError());
        failed = true;
        return nullptr;
      }
      initialised = true;
    }
    size = std::clamp(size, 1, 512);
    auto key = std::make_pair(size, bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(files[bold ? 1 : 0].c_str(), size);
    // Bold text falls back to the regular file; the result is stored under the bold key, so the
    // failed open is not repeated for that size.
    if (f == nullptr && bold) f = TTF_OpenFont(files[0].c_str(), size);
    if (f == nullptr) {
      log::error("cannot open font " + files[bold ? 1 : 0] + ": " + TTF_GetError());
      failed = true;
      return nullptr;
    }
    fonts[key] = f;
    return f;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

Font& Font::instance() {
  static Font font;
  return font;
}

void Font::setFiles(std::string regular, std::string bold) {
  impl_->closeAll();
  impl_->failed = false;
  if (!regular.empty()) impl_->files[0] = std::move(regular);
  if (!bold.empty()) impl_->files[1] = std::move(bold);
}

bool Font::available() { return impl_->at(16, false) != nullptr; }

namespace {
// Fonts open at whole sizes; fractional sizes scale the nearest one.
int wholeSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }
}  // namespace

float Font::measure(std::string_view text, float size, bool bold) {
  if (text.empty()) return 0;
  TTF_Font* f = impl_->at(wholeSize(size), bold);
  if (f == nullptr) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return 0;
  // A size of 12.4 is measured at 12 and scaled back: 60 pixels become 60 * 12.4 / 12 = 62.
  return static_cast<float>(w) * size / static_cast<float>(wholeSize(size));
}

float Font::lineHeight(float size, bool bold) {
  TTF_Font* f = impl_->at(wholeSize(size), bold);
  if (f == nullptr) return size * 1.2f;
  return static_cast<float>(TTF_FontLineSkip(f)) * size / static_cast<float>(wholeSize(size));
}

float Font::ascent(float size, bool bold) {
  TTF_Font* f = impl_->at(wholeSize(size), bold);
  if (f == nullptr) return size * 0.8f;
  return static_cast<float>(TTF_FontAscent(f)) * size / static_cast<float>(wholeSize(size));
}

float Font::height(float size, bool bold) {
  TTF_Font* f = impl_->at(wholeSize(size), bold);
  if (f == nullptr) return size;
  return static_cast<float>(TTF_FontHeight(f)) * size / static_cast<float>(wholeSize(size));
}

Font::GlyphLine Font::layoutGlyphs(std::string_view text, int pixelSize, bool bold) {
  GlyphLine line;
  if (text.empty()) return line;
  // The same clamp as in Impl::at, so that the glyph key matches the size of the font opened: 600
  // and 512 share their glyphs.
  pixelSize = std::clamp(pixelSize, 1, 512);
  TTF_Font* f = impl_->at(pixelSize, bold);
  if (f == nullptr) return line;
  if (TTF_SizeUTF8(f, std::string(text).c_str(), &line.width, &line.height) != 0) return {};
  int pen = 0, shift = 0;
  uint32_t previous = 0;
  for (const uint32_t cp : codePoints(text)) {
    if (previous != 0) pen += TTF_GetFontKerningSizeGlyphs32(f, previous, cp);
    const Impl::Glyph& g = impl_->glyph(f, pixelSize, bold, cp);
    if (g.bitmap) line.cells.push_back({g.bitmap, pen + g.left});
    // With a first glyph of left -2 and advance 10 and a second of left 0, unkerned, shift is 2:
    // the cells at -2 and 10 end up at 0 and 12.
    shift = std::max(shift, -(pen + g.left));
    pen += g.advance;
    previous = cp;
  }
  // A first glyph that reaches left of the pen moves the line right, as in a rasterised line.
  for (GlyphCell& c : line.cells) c.x += shift;
  return line;
}

size_t Font::cachedGlyphs() const { return impl_->glyphs.size(); }

std::shared_ptr<const Bitmap> Font::rasterise(std::string_view text, int pixelSize, bool bold) {
  if (text.empty()) return nullptr;
  TTF_Font* f = impl_->at(pixelSize, bold);
  if (f == nullptr) return nullptr;
  SDL_Surface* s =
      TTF_RenderUTF8_Blended(f, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
  if (s == nullptr) return nullptr;
  auto bitmap = bitmapFromSurface(s);
  SDL_FreeSurface(s);
  return bitmap;
}

}  // namespace engine
