#pragma once

#include <memory>
#include <string>

namespace engine {

// A reference to an asset by its resource path ("Items/Coins", "Sprites/Farmer"). The asset type
// provides `static std::shared_ptr<T> loadAsset(const std::string& path)`, which shares one object
// per path for the whole run.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string path) : path_(std::move(path)) {}
  AssetRef(std::shared_ptr<T> asset, std::string path)
      : path_(std::move(path)), cached_(std::move(asset)) {}

  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty() && !cached_; }
  T* get() const {
    if (!cached_ && !path_.empty()) cached_ = T::loadAsset(path_);
    return cached_.get();
  }
  std::shared_ptr<T> shared() const {
    get();
    return cached_;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.get() == b.get(); }

 private:
  std::string path_;
  mutable std::shared_ptr<T> cached_;
};

}  // namespace engine
