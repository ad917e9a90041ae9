#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ludex {

// One checkpoint of the automatic session, on both clocks.
struct Checkpoint {
  std::optional<float> timeTimer;  // play-time clock, seconds
  std::optional<int64_t> timeOs;   // system clock, seconds since 1970 UTC
  std::optional<std::string> timestamp;
  std::optional<int32_t> rowId;  // queued checkpoint request
  std::optional<std::string> key;
  std::optional<float> durationTimer;  // since the previous checkpoint or the start
  std::optional<int64_t> durationOs;

  template <class V>
  void fields(V& v) {
    v("timeTimer", timeTimer);
    v("timeOs", timeOs);
    v("timestamp", timestamp);
    v("rowId", rowId);
    v("key", key);
    v("durationTimer", durationTimer);
    v("durationOs", durationOs);
  }
};

}  // namespace ludex
