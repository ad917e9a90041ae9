#pragma once

#include <memory>
#include <string>

namespace engine {

class AssetLibrary;

// A text resource ("Ludex/Web/offline" -> .html, .txt, ...); each path is read once per run.
class TextAsset {
 public:
  explicit TextAsset(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
  static std::shared_ptr<TextAsset> loadAsset(const std::string& path);
  static std::shared_ptr<TextAsset> loadAsset(AssetLibrary& library, const std::string& path);

  const std::string& text() const { return *text_; }

 private:
  std::shared_ptr<const std::string> text_;
};

}  // namespace engine
