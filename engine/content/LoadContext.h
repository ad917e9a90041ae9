#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class AssetLibrary;
class ObjectScope;

// The faults found while loading one content file. Each fault is logged at once as one error line
// naming the file and the JSON path of the value at fault:
//   "Scenes/Sample.json: $.objects[1].components[0].fields.speed: expected a number, found string"
class LoadContext {
 public:
  LoadContext(AssetLibrary* library, std::string file);
  ~LoadContext();
  LoadContext(const LoadContext&) = delete;
  LoadContext& operator=(const LoadContext&) = delete;

  void fail(std::string_view what);
  size_t faults() const { return faults_; }
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }

  // Where references to assets are loaded from; null when only the value kinds are checked.
  AssetLibrary* library() const { return library_; }
  // The objects that references by path resolve against; null outside scenes and templates.
  const ObjectScope* scope() const { return scope_; }
  void setScope(const ObjectScope* scope) { scope_ = scope; }

  template <class F>
  void atKey(std::string_view key, F&& read) {
    const size_t mark = path_.size();
    path_ += '.';
    path_ += key;
    read();
    path_.resize(mark);
  }
  // Runs `read` at a path recorded earlier (fields are loaded after every object exists).
  template <class F>
  void atPath(const std::string& path, F&& read) {
    std::string saved = std::move(path_);
    path_ = path;
    read();
    path_ = std::move(saved);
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

  // A file with thousands of faults is not worth thousands of lines.
  static constexpr size_t kLoggedFaults = 50;

 private:
  AssetLibrary* library_;
  const ObjectScope* scope_ = nullptr;
  std::string file_;
  std::string path_ = "$";
  size_t faults_ = 0;
};

}  // namespace engine
