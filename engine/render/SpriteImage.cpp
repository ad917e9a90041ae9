#include "engine/render/SpriteImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/render/SdlBitmap.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Rasters come in quarter-octave steps of scale, so a sprite drawn at slowly changing sizes reuses
// a handful of rasters instead of making one per frame.
constexpr float kStepsPerOctave = 4;

SDL_Surface* loadSvg(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (rw == nullptr) return nullptr;
  SDL_Surface* s =
      (width > 0 && height > 0) ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  return s;
}

// A whole number of pixels written as the value of `name` on the root element ("120" or "120px");
// 0 for any other form, which only the rasteriser reads.
int rootAttribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const char before = at > 0 ? tag[at - 1] : ' ';
    size_t k = at + name.size();
    if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
    while (k < tag.size() && tag[k] == ' ') ++k;
    if (k >= tag.size() || tag[k] != '=') continue;
    ++k;
    while (k < tag.size() && tag[k] == ' ') ++k;
    if (k >= tag.size() || (tag[k] != '"' && tag[k] != '\'')) return 0;
    const char quote = tag[k++];
    const size_t end = tag.find(quote, k);
    if (end == std::string_view::npos) return 0;
    std::string_view value = tag.substr(k, end - k);
    if (value.ends_with("px")) value.remove_suffix(2);
    if (value.empty() || value.size() > 5) return 0;
    int n = 0;
    for (const char c : value) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  return 0;
}

// The natural size from the root element's width and height, so that loading a picture need not
// rasterise it; {0, 0} when they are missing or in another form.
std::pair<int, int> declaredSize(std::string_view svg) {
  const size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return {0, 0};
  const size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return {0, 0};
  const std::string_view tag = svg.substr(open, close - open);
  return {rootAttribute(tag, "width"), rootAttribute(tag, "height")};
}

}  // namespace

std::shared_ptr<SpriteImage> SpriteImage::fromBitmap(std::shared_ptr<Bitmap> bitmap) {
  if (!bitmap || bitmap->empty()) return nullptr;
  std::shared_ptr<SpriteImage> image(new SpriteImage());
  image->width_ = bitmap->width();
  image->height_ = bitmap->height();
  image->bitmap_ = std::move(bitmap);
  return image;
}

std::shared_ptr<SpriteImage> SpriteImage::fromSvg(std::string svg, const std::string& name) {
  if (const auto [w, h] = declaredSize(svg); w > 0 && h > 0) {
    std::shared_ptr<SpriteImage> image(new SpriteImage());
    image->width_ = w;
    image->height_ = h;
    image->svg_ = std::move(svg);
    image->name_ = name;
    return image;
  }
  // SDL_image keeps a little memory of every document it cannot size, so text that is no SVG at
  // all never reaches it.
  SDL_Surface* natural = svg.find("<svg") != std::string::npos ? loadSvg(svg, 0, 0) : nullptr;
  if (natural == nullptr || natural->w <= 0 || natural->h <= 0) {
    if (natural != nullptr) SDL_FreeSurface(natural);
    log::error("cannot read SVG " + name);
    return nullptr;
  }
  std::shared_ptr<SpriteImage> image(new SpriteImage());
  image->width_ = natural->w;
  image->height_ = natural->h;
  image->svg_ = std::move(svg);
  image->name_ = name;
  SDL_FreeSurface(natural);
  return image;
}

std::shared_ptr<SpriteImage> SpriteImage::load(const std::string& file) {
  const std::filesystem::path path(file);
  if (path.extension() == ".svg") {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      log::error("cannot read " + file);
      return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return fromSvg(ss.str(), file);
  }
  return fromBitmap(Bitmap::loadPng(path));
}

std::shared_ptr<const Bitmap> SpriteImage::rasterFor(float scale) const {
  if (bitmap_) return bitmap_;
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  const int step = static_cast<int>(std::ceil(std::log2(scale) * kStepsPerOctave - 1e-4f));
  return rasterise(step);
}

std::shared_ptr<Bitmap> SpriteImage::rasteriseAt(int width, int height) const {
  SDL_Surface* s = loadSvg(svg_, width, height);
  if (s == nullptr) return nullptr;
  auto raster = bitmapFromSurface(s);
  SDL_FreeSurface(s);
  return raster;
}

std::shared_ptr<const Bitmap> SpriteImage::rasterSized(int width, int height) const {
  if (!vector() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return nullptr;
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(exact_.begin(), exact_.end(), [&](const ExactSize& e) {
    return e.width == width && e.height == height;
  });
  if (it != exact_.end()) {
    std::rotate(it, it + 1, exact_.end());
    return exact_.back().raster;
  }
  std::shared_ptr<const Bitmap> raster = rasteriseAt(width, height);
  if (raster && (raster->width() != width || raster->height() != height)) raster = nullptr;
  if (exact_.size() >= kExactSizes) exact_.erase(exact_.begin());
  exact_.push_back({width, height, raster});
  return raster;
}

size_t SpriteImage::cachedRasters() const {
  std::lock_guard lock(mutex_);
  return rasters_.size();
}

std::shared_ptr<const Bitmap> SpriteImage::rasterise(int step) const {
  const float biggest =
      static_cast<float>(kMaxSide) / static_cast<float>(std::max(width_, height_));
  const int maxStep = static_cast<int>(std::floor(std::log2(biggest) * kStepsPerOctave));
  step = std::clamp(step, -6 * static_cast<int>(kStepsPerOctave), maxStep);
  std::lock_guard lock(mutex_);
  if (auto it = rasters_.find(step); it != rasters_.end()) return it->second;
  float scale = std::exp2(static_cast<float>(step) / kStepsPerOctave);
  if (step == maxStep) {
    // The largest raster is smaller than asked for anyway: a little smaller still where that makes
    // both sides whole at one scale, so that an edge-to-edge opaque picture (the ground) stays
    // opaque to its last row and column and is copied without blending.
    const int common = std::gcd(width_, height_);
    const float whole = std::floor(scale * static_cast<float>(common)) / static_cast<float>(common);
    if (whole > 0 && whole >= scale * 0.98f) scale = whole;
  }
  const int w = std::max(1, static_cast<int>(std::lround(width_ * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(height_ * scale)));
  std::shared_ptr<const Bitmap> raster = rasteriseAt(w, h);
  if (!raster) {
    log::error("cannot rasterise SVG " + name_);
    raster = std::make_shared<Bitmap>(1, 1);
  }
  rasters_[step] = raster;
  return raster;
}

}  // namespace engine
