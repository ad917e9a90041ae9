/*
 * Loads a JSON sprite sheet into an ordered list of named sprites and answers lookups by index or
 * name. loadAsset() finds and parses the file, hands the JSON to a SheetReader, and keeps the
 * outcome in a process-wide cache guarded by a mutex. The reader resolves the shared image first
 * and then builds the entries in list order, giving up on the whole sheet at the first bad one.
 */
#include "engine/render/SpriteSheet.h"

#include <map>
#include <mutex>

#include "engine/content/ResourceStore.h"
#include "engine/json/Json.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteImage.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// All or nothing: a missing key, a wrong length or one non-numeric element gives nullopt. Callers
// differ in what that means: a bad "pivot" falls back to the centre, while a bad "rect" fails the
// entry.
std::optional<std::vector<float>> numbers(const Json& json, std::string_view key, size_t count) {
  auto it = json.find(key);
  if (it == json.end() || !it->is_array() || it->size() != count) return std::nullopt;
  std::vector<float> out;
  for (const Json& v : *it) {
    if (!v.is_number()) return std::nullopt;
    out.push_back(v.get<float>());
  }
  return out;
}

// Holds the state of reading one sheet. read() must set ppu_ and image_ before the entries are
// read, since readSprite() falls back on both.
class SheetReader {
 public:
  SheetReader(const ResourceStore& store, std::string name)
      : store_(store), name_(std::move(name)) {}

  std::shared_ptr<SpriteSheet> read(const Json& json) {
    if (!json.is_object()) return fail("not an object");
    // The sheet's value is the default for its entries: with 50 here, an entry without its own
    // "pixelsPerUnit" gets 50 and one that says 200 gets 200.
    ppu_ = jsonFloat(json, "pixelsPerUnit", Sprite::kDefaultPixelsPerUnit);
    if (auto image = jsonString(json, "image"); !image.empty()) {
      auto file = store_.find(image, ResourceKind::Sprite);
      if (!file) return fail("image \"" + image + "\" not found");
      image_ = SpriteImage::load(file->string());
      if (!image_) return nullptr;
    }
    auto list = json.find("sprites");
    if (list == json.end() || !list->is_array()) return fail("\"sprites\" must be a list");
    auto sheet = std::make_shared<SpriteSheet>();
    for (size_t i = 0; i < list->size(); ++i) {
      auto sprite = readSprite((*list)[i], i);
      if (!sprite) return nullptr;
      sheet->add(std::move(sprite));
    }
    return sheet;
  }

 private:
  std::shared_ptr<Sprite> readSprite(const Json& entry, size_t index) {
    const std::string where = "sprites[" + std::to_string(index) + "]";
    if (!entry.is_object()) return fail(where + " is not an object");
    const std::string name = jsonString(entry, "name");
    if (name.empty()) return fail(where + " has no name");
    Vec2 pivot{0.5f, 0.5f};
    if (auto p = numbers(entry, "pivot", 2)) pivot = {(*p)[0], (*p)[1]};
    const float ppu = jsonFloat(entry, "pixelsPerUnit", ppu_);
    // "file" wins when an entry has both: its "rect" is then not read.
    if (auto file = jsonString(entry, "file"); !file.empty()) {
      auto found = store_.find(file, ResourceKind::Sprite);
      if (!found) return fail(where + ": \"" + file + "\" not found");
      auto image = SpriteImage::load(found->string());
      if (!image) return nullptr;
      return std::make_shared<Sprite>(image, pivot, ppu, name);
    }
    auto rect = numbers(entry, "rect", 4);
    if (!rect || !image_)
      return fail(where + " needs \"file\", or \"rect\" and the sheet's \"image\"");
    return std::make_shared<Sprite>(image_, Rect((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]),
                                    pivot, ppu, name);
  }

  // Returning nullptr_t lets the same call end both read() and readSprite(), whose pointer types
  // differ.
  std::nullptr_t fail(const std::string& what) {
    log::error(name_ + ": " + what);
    return nullptr;
  }

  const ResourceStore& store_;
  std::string name_;
  float ppu_ = Sprite::kDefaultPixelsPerUnit;
  std::shared_ptr<SpriteImage> image_;
};

}  // namespace

std::shared_ptr<SpriteSheet> SpriteSheet::loadAsset(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<SpriteSheet>, std::less<>> cache;
  // Held during the whole load, so two threads asking for the same path load it once; requests for
  // other sheets wait as well.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<SpriteSheet> sheet;
  ResourceStore store(ResourceStore::defaultRoot());
  if (auto file = store.find(path, ResourceKind::Definition)) {
    std::string error;
    auto text = ResourceStore::readFile(*file);
    // An unreadable file skips the parser and leaves error empty, which is why the message below
    // is chosen by text.
    auto json = text ? parseJson(*text, &error) : std::nullopt;
    if (json) {
      sheet = SheetReader(store, store.displayName(*file)).read(*json);
    } else {
      log::error(store.displayName(*file) + ": " + (text ? error : "cannot be read"));
    }
  } else {
    log::error("sprite sheet \"" + path + "\" not found");
  }
  // Failures are cached too, as null: a missing sheet is logged once, and later calls with that
  // path return null without looking at the disk again.
  cache[path] = sheet;
  return sheet;
}

void SpriteSheet::add(std::shared_ptr<Sprite> sprite) {
  // Dropping null here keeps the list free of null entries, which indexOf() relies on when it
  // calls name() unchecked.
  if (sprite) sprites_.push_back(std::move(sprite));
}

std::shared_ptr<Sprite> SpriteSheet::at(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return sprites_[static_cast<size_t>(index)];
}

std::shared_ptr<Sprite> SpriteSheet::find(std::string_view name) const {
  const int i = indexOf(name);
  return i < 0 ? nullptr : sprites_[static_cast<size_t>(i)];
}

int SpriteSheet::indexOf(std::string_view name) const {
  // The first match wins, so a later sprite with a duplicate name can be reached only through
  // at().
  for (size_t i = 0; i < sprites_.size(); ++i) {
    if (sprites_[i]->name() == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
