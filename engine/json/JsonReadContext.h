#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonFaults.h"

namespace engine {

// The faults found while reading one JSON document into typed values, each named by the JSON
// path of the value at fault ("$.items[2].count").
class JsonReadContext final : public JsonFaults {
 public:
  // Records a fault of the value at the current path.
  void fail(std::string_view what) override;
  bool ok() const { return faults_ == 0; }
  size_t faultCount() const { return faults_; }
  // The faults joined by "; " (the first few; the rest are counted).
  std::string errors() const;

  static constexpr size_t kKeptFaults = 20;

 private:
  std::vector<std::string> messages_;
  size_t faults_ = 0;
};

}  // namespace engine
