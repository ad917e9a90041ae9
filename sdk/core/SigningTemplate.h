#pragma once

#include <optional>
#include <string>

namespace ludex {

// The signed form of one request body, apart from the counter: the body written as indented
// JSON is `before` + counter + `after`, and the signing key text is `keyBefore` + counter.
struct SigningTemplate {
  std::string before;
  std::string after;
  std::string keyBefore;

  // Nullopt when the body is not a JSON object.
  static std::optional<SigningTemplate> of(const std::string& json, const std::string& appKey,
                                           const std::string& appSecret);
};

}  // namespace ludex
