#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace ludex_service {

// Typed reads of request members: a missing member and one of another type both read as none.
class BodyMembers {
 public:
  static std::optional<std::string> text(const engine::Json& body, std::string_view key);
  // Non-empty text only.
  static std::optional<std::string> word(const engine::Json& body, std::string_view key);
  static std::optional<int64_t> integer(const engine::Json& body, std::string_view key);
  static std::optional<double> number(const engine::Json& body, std::string_view key);
};

}  // namespace ludex_service
