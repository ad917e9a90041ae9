#pragma once

#include <cstdint>
#include <string>

namespace ludex {

// The player finished the marketplace set-up.
struct SetupEvent {
  std::string country;
  std::string language;
  int32_t age = 0;
};

}  // namespace ludex
