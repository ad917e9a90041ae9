#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The faults found while reading one JSON document into typed values, each named by the JSON
// path of the value at fault ("$.items[2].count").
class JsonReadContext {
 public:
  // Records a fault of the value at the current path.
  void fail(std::string_view what);
  bool ok() const { return faults_ == 0; }
  size_t faultCount() const { return faults_; }
  // The faults joined by "; " (the first few; the rest are counted).
  std::string errors() const;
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

  static constexpr size_t kKeptFaults = 20;

 private:
  std::string path_ = "$";
  std::vector<std::string> messages_;
  size_t faults_ = 0;
};

}  // namespace engine
