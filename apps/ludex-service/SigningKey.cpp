/*
 * Derives the key text for a request and signs or checks the raw body with it.
 */
#include "apps/ludex-service/SigningKey.h"

#include "engine/crypto/Crypto.h"

namespace ludex_service {

std::string SigningKey::keyText(const std::string& appKey, const std::string& appSecret,
                                const engine::Json& body, int64_t state) {
  const std::string counter = std::to_string(state);
  auto member = body.find("device_key");
  if (member == body.end()) return appKey + appSecret + counter;
  // A member that isn't a string counts as empty. For "A", "D", "S" and state 7 the text is
  // "ADS7", with a null device key "AS7".
  const std::string deviceKey = member->is_string() ? member->get<std::string>() : std::string();
  return appKey + deviceKey + appSecret + counter;
}

std::string SigningKey::signature(std::string_view keyText, std::string_view bodyText) {
  return engine::crypto::base64Encode(engine::crypto::hmacSha256(keyText, bodyText));
}

bool SigningKey::verify(std::string_view keyText, std::string_view bodyText,
                        std::string_view signature) {
  // Compares without stopping at the first difference, so timing doesn't show how much matched.
  return engine::crypto::constantTimeEquals(SigningKey::signature(keyText, bodyText), signature);
}

}  // namespace ludex_service
