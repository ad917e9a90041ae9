#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Pixels in memory: 8-bit RGBA, rows top to bottom, straight (not premultiplied) alpha.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, uint32_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // Changes whenever the pixels are rewritten, so that backends know to upload again.
  uint64_t id() const { return id_; }

  // Bytes R, G, B, A per pixel.
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  Color pixel(int x, int y) const;
  void setPixel(int x, int y, const Color& c);
  void touch();

  // PNG files; nothing (logged) on failure.
  static std::shared_ptr<Bitmap> loadPng(const std::filesystem::path& file);
  bool savePng(const std::filesystem::path& file) const;

 private:
  int width_ = 0, height_ = 0;
  uint64_t id_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
