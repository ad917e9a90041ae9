/*
 * Turns a resource path into a shared sprite, either a whole picture or a named part of a sheet.
 * loadAsset looks in a cache that lasts as long as the process, sends paths with a '#' to the
 * sheet loader and the others to the file loader, and keeps the result. Entries are not removed,
 * so a file changed on disk is not read again.
 */
#include "engine/render/Sprite.h"

#include <map>
#include <mutex>

#include "engine/content/ResourceStore.h"
#include "engine/json/Json.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteSheet.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

Vec2 readVec2(const Json& json, std::string_view key, Vec2 fallback) {
  auto it = json.find(key);
  if (it == json.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
      !(*it)[1].is_number()) {
    return fallback;
  }
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

std::shared_ptr<Sprite> loadFile(const std::string& path) {
  ResourceStore store(ResourceStore::defaultRoot());
  auto file = store.find(path, ResourceKind::Sprite);
  if (!file) {
    log::error("sprite \"" + path + "\" not found");
    return nullptr;
  }
  auto image = SpriteImage::load(file->string());
  if (!image) return nullptr;
  Vec2 pivot{0.5f, 0.5f};
  float ppu = Sprite::kDefaultPixelsPerUnit;
  // Settings that cannot be read or parsed are logged, but the sprite still loads with a centred
  // pivot and the default scale. Within good settings each key falls back on its own.
  if (auto settings = store.find(path + ".sprite", ResourceKind::Definition)) {
    std::string error;
    auto text = ResourceStore::readFile(*settings);
    auto json = text ? parseJson(*text, &error) : std::nullopt;
    if (json && json->is_object()) {
      pivot = readVec2(*json, "pivot", pivot);
      ppu = jsonFloat(*json, "pixelsPerUnit", ppu);
      if (!(ppu > 0)) ppu = Sprite::kDefaultPixelsPerUnit;
    } else {
      log::error(store.displayName(*settings) + ": " + (text ? error : "cannot be read"));
    }
  }
  const auto slash = path.find_last_of('/');
  return std::make_shared<Sprite>(image, pivot, ppu,
                                  slash == std::string::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<Sprite> loadFromSheet(const std::string& path, size_t hash) {
  // Splits at the first '#': "Sprites/Items#Key" asks the sheet "Sprites/Items" for "Key".
  auto sheet = SpriteSheet::loadAsset(path.substr(0, hash));
  if (!sheet) return nullptr;
  const std::string name = path.substr(hash + 1);
  auto sprite = sheet->find(name);
  if (!sprite) log::error("sprite sheet \"" + path.substr(0, hash) + "\" has no \"" + name + "\"");
  return sprite;
}

}  // namespace

Sprite::Sprite(std::shared_ptr<SpriteImage> image, Rect region, Vec2 pivot, float pixelsPerUnit,
               std::string name)
    : image_(std::move(image)),
      region_(region),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      name_(std::move(name)) {}

// `image` is copied, not moved, because the other arguments read it too and their evaluation order
// is unspecified.
Sprite::Sprite(std::shared_ptr<SpriteImage> image, Vec2 pivot, float pixelsPerUnit,
               std::string name)
    : Sprite(image,
             Rect(0, 0, image ? static_cast<float>(image->width()) : 0,
                  image ? static_cast<float>(image->height()) : 0),
             pivot, pixelsPerUnit, std::move(name)) {}

// A region at (32, 0) of 32 x 32 in a 128 x 64 picture gives {0.25, 0, 0.25, 0.5}. Being
// fractions, these fit a raster of any size.
Rect Sprite::uvRect() const {
  if (!image_ || image_->width() <= 0 || image_->height() <= 0) return {0, 0, 1, 1};
  const float iw = static_cast<float>(image_->width()), ih = static_cast<float>(image_->height());
  return {region_.x / iw, region_.y / ih, region_.width / iw, region_.height / ih};
}

std::shared_ptr<Sprite> Sprite::loadAsset(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
  // Held during the load as well, so threads asking for the same path load it once. The mutex is
  // not recursive, so nothing called while loading may come back to loadAsset.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const size_t hash = path.find('#');
  auto sprite = hash == std::string::npos ? loadFile(path) : loadFromSheet(path, hash);
  cache[path] = sprite;  // failures too, so that each is logged once
  return sprite;
}

}  // namespace engine
