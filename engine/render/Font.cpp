#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/SdlBitmap.h"
#include "engine/util/Log.h"

namespace engine {

struct Font::Impl {
  std::string files[2] = {kDefaultRegular, kDefaultBold};
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  bool initialised = false;
  bool failed = false;

  ~Impl() { closeAll(); }

  void closeAll() {
    for (auto& [key, f] : fonts) {
      if (f != nullptr) TTF_CloseFont(f);
    }
    fonts.clear();
  }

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
