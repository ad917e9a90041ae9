#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace ludex_service {

// The client's signing rule: the key text is appKey + device key + appSecret + counter when
// the body has a "device_key" member (null counts as empty), else appKey + appSecret + counter;
// the signature is the Base64 HMAC-SHA256 of the exact body text under that key.
class SigningKey {
 public:
  static std::string keyText(const std::string& appKey, const std::string& appSecret,
                             const engine::Json& body, int64_t state);
  static std::string signature(std::string_view keyText, std::string_view bodyText);
  static bool verify(std::string_view keyText, std::string_view bodyText,
                     std::string_view signature);
};

}  // namespace ludex_service
