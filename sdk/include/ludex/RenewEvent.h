#pragma once

#include <string>

namespace ludex {

// The marketplace issued the device a new key.
struct RenewEvent {
  std::string device_key;
};

}  // namespace ludex
