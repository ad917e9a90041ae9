#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace ludex_service {

// Seconds since 1970-01-01 UTC; injectable so that tests control the service's own measures.
using ServiceClock = std::function<int64_t()>;

inline int64_t systemSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace ludex_service
