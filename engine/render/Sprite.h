#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"

namespace engine {

class SpriteImage;

// A region of a picture with a pivot and a pixels-per-unit scale, optionally named inside a sheet.
class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100;

  // `region` is in the picture's natural pixels, origin top-left; `pivot` is normalised, (0, 0) the
  // bottom-left corner of the region.
  Sprite(std::shared_ptr<SpriteImage> image, Rect region, Vec2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = kDefaultPixelsPerUnit, std::string name = {});
  // The whole picture.
  explicit Sprite(std::shared_ptr<SpriteImage> image, Vec2 pivot = {0.5f, 0.5f},
                  float pixelsPerUnit = kDefaultPixelsPerUnit, std::string name = {});

  // A resource path without extension under the assets folder ("Sprites/Coin": Sprites/Coin.svg or
  // .png, with optional settings in Sprites/Coin.sprite.json), or "Sheet#Name" for a sprite of a
  // sheet. Shared per path; null (logged once) when missing.
  static std::shared_ptr<Sprite> loadAsset(const std::string& path);

  const std::string& name() const { return name_; }
  const std::shared_ptr<SpriteImage>& image() const { return image_; }
  Rect region() const { return region_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // In world units.
  Vec2 size() const { return {region_.width / pixelsPerUnit_, region_.height / pixelsPerUnit_}; }
  // In the picture's natural pixels.
  Vec2 pixelSize() const { return region_.size(); }
  // The region as normalised coordinates of the picture (origin top-left).
  Rect uvRect() const;

 private:
  std::shared_ptr<SpriteImage> image_;
  Rect region_;
  Vec2 pivot_;
  float pixelsPerUnit_;
  std::string name_;
};

}  // namespace engine
