/*
 * Wraps text shared with the library in a TextAsset.
 */
#include "engine/content/TextAsset.h"

#include "engine/content/AssetLibrary.h"

namespace engine {

std::shared_ptr<TextAsset> TextAsset::loadAsset(const std::string& path) {
  return loadAsset(AssetLibrary::current(), path);
}

std::shared_ptr<TextAsset> TextAsset::loadAsset(AssetLibrary& library, const std::string& path) {
  std::shared_ptr<const std::string> text = library.text(path);
  // text() dereferences its pointer unchecked, so a failed read must give no asset at all.
  if (!text) return nullptr;
  return std::make_shared<TextAsset>(std::move(text));
}

}  // namespace engine
