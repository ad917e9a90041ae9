#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The JSON path of the value being read ("$.items[2].count"), extended while a reader descends,
// so that a fault can name the place it was found.
class JsonPath {
 public:
  const std::string& path() const { return path_; }

  // Runs `read` with the path extended by an object key or an array index.
  template <class F>
  void atKey(std::string_view key, F&& read) {
    const size_t mark = path_.size();
    path_ += '.';
    path_ += key;
    read();
    path_.resize(mark);
  }
  template <class F>
  void atIndex(size_t index, F&& read) {
    const size_t mark = path_.size();
    path_ += '[';
    path_ += std::to_string(index);
    path_ += ']';
    read();
    path_.resize(mark);
  }
  // Runs `read` at a path recorded earlier.
  template <class F>
  void atPath(const std::string& path, F&& read) {
    std::string saved = std::move(path_);
    path_ = path;
    read();
    path_ = std::move(saved);
  }

 private:
  std::string path_ = "$";
};

}  // namespace engine
