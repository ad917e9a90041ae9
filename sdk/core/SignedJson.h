#pragma once

#include <cstdint>
#include <string>

namespace ludex {

// One signed body, kept for the duration of one exchange. `secret` is the signing key: it never
// reaches a log or a file.
struct SignedJson {
  std::string json;  // the text actually sent
  int64_t state = 0;
  std::string signature;
  std::string secret;
};

}  // namespace ludex
