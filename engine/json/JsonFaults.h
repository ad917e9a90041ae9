#pragma once

#include <string_view>

#include "engine/json/JsonPath.h"

namespace engine {

// Where the typed readers of JSON report a value at fault: at the current path, in the way the
// reader of that kind of file keeps or logs its faults.
class JsonFaults : public JsonPath {
 public:
  virtual void fail(std::string_view what) = 0;

 protected:
  JsonFaults() = default;
  ~JsonFaults() = default;
  JsonFaults(const JsonFaults&) = default;
  JsonFaults& operator=(const JsonFaults&) = default;
};

}  // namespace engine
