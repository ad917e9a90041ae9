#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sprite;

// Named sprites in a fixed order, a JSON asset:
//   {"image": "UI/IconAtlas", "pixelsPerUnit": 100,
//    "sprites": [{"name": "Icon_Coin", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5]},
//                {"name": "Icon_Gem", "file": "UI/Icons/Gem"}]}
// A sprite takes either a rectangle of the sheet's image or a picture of its own.
class SpriteSheet {
 public:
  static std::shared_ptr<SpriteSheet> loadAsset(const std::string& path);

  SpriteSheet() = default;
  void add(std::shared_ptr<Sprite> sprite);

  int count() const { return static_cast<int>(sprites_.size()); }
  // Null when out of range or not found.
  std::shared_ptr<Sprite> at(int index) const;
  std::shared_ptr<Sprite> find(std::string_view name) const;
  int indexOf(std::string_view name) const;

 private:
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
