/*
 * Keeps an image as RGBA bytes, converts single pixels to and from float colours, and moves whole
 * images to and from PNG files through SDL_image. The filling constructor and touch() both take an
 * id from one process-wide counter, while setPixel() leaves the id alone. Code that writes pixels
 * therefore has to call touch() afterwards, once per batch of writes, for the change to be
 * noticed.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/render/SdlBitmap.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Counting from 1 leaves 0 to default-constructed bitmaps; the atomic lets several threads create
// bitmaps without sharing an id.
uint64_t nextBitmapId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

// Clamps before scaling, so an out-of-range colour saturates instead of wrapping; 0.5 becomes
// 127.5 and rounds to 128.
uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

Bitmap::Bitmap(int width, int height, uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), id_(nextBitmapId()) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  // Shifting takes the bytes by value, whatever the machine's byte order: 0xFF000080 fills with R
  // 255, G 0, B 0, A 128.
  const uint8_t bytes[4] = {static_cast<uint8_t>(fill >> 24), static_cast<uint8_t>(fill >> 16),
                            static_cast<uint8_t>(fill >> 8), static_cast<uint8_t>(fill)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], bytes, 4);
}

Color Bitmap::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Bitmap::setPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}

void Bitmap::touch() { id_ = nextBitmapId(); }

std::shared_ptr<Bitmap> Bitmap::loadPng(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) {
    log::error("cannot read image " + file.string() + ": " + IMG_GetError());
    return nullptr;
  }
  auto bitmap = bitmapFromSurface(loaded);
  SDL_FreeSurface(loaded);
  if (!bitmap) log::error("cannot convert image " + file.string() + ": " + SDL_GetError());
  return bitmap;
}

bool Bitmap::savePng(const std::filesystem::path& file) const {
  if (empty()) return false;
  // The surface borrows these pixels without copying or owning them, so freeing it below leaves
  // the bitmap intact.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data()), width_, height_,
                                                      32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (s == nullptr) return false;
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) log::error("cannot write " + file.string() + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
