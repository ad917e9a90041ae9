#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/json/JsonFaults.h"

namespace engine {

class AssetLibrary;
class ObjectScope;

// The faults found while loading one content file. Each fault is logged at once as one error line
// naming the file and the JSON path of the value at fault:
//   "Scenes/Sample.json: $.objects[1].components[0].fields.speed: expected a number, found string"
// Fields are read after every object exists, at paths recorded earlier (JsonPath::atPath).
class LoadContext final : public JsonFaults {
 public:
  LoadContext(AssetLibrary* library, std::string file);
  ~LoadContext();
  LoadContext(const LoadContext&) = delete;
  LoadContext& operator=(const LoadContext&) = delete;

  void fail(std::string_view what) override;
  size_t faults() const { return faults_; }
  const std::string& file() const { return file_; }

  // Where references to assets are loaded from; null when only the value kinds are checked.
  AssetLibrary* library() const { return library_; }
  // The objects that references by path resolve against; null outside scenes and templates.
  const ObjectScope* scope() const { return scope_; }
  void setScope(const ObjectScope* scope) { scope_ = scope; }

  // A file with thousands of faults is not worth thousands of lines.
  static constexpr size_t kLoggedFaults = 50;

 private:
  AssetLibrary* library_;
  const ObjectScope* scope_ = nullptr;
  std::string file_;
  size_t faults_ = 0;
};

}  // namespace engine
