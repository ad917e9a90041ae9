/*
 * Reads single members out of a request body as a wanted type, giving none instead of throwing
 * when the member is unusable. Each reader goes through find, which also covers bodies that are
 * not objects, so callers need no check of their own first.
 */
#include "apps/ludex-service/BodyMembers.h"

#include <limits>

namespace ludex_service {
namespace {

// The pointer leads into body itself, so it must not outlive it.
const engine::Json* find(const engine::Json& body, std::string_view key) {
  if (!body.is_object()) return nullptr;
  auto it = body.find(key);
  return it == body.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> BodyMembers::text(const engine::Json& body, std::string_view key) {
  const engine::Json* value = find(body, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<std::string> BodyMembers::word(const engine::Json& body, std::string_view key) {
  auto value = text(body, key);
  if (value && value->empty()) return std::nullopt;
  return value;
}

std::optional<int64_t> BodyMembers::integer(const engine::Json& body, std::string_view key) {
  const engine::Json* value = find(body, key);
  if (value == nullptr) return std::nullopt;
  // Unsigned values are tested first because they also count as integers. One above
  // 9223372036854775807 does not fit int64_t and reads as none instead of turning negative in the
  // cast.
  if (value->is_number_unsigned()) {
    const auto number = value->get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(number);
  }
  // A number written with a fraction, such as 2.0, is a floating-point value and is refused as
  // well.
  if (!value->is_number_integer()) return std::nullopt;
  return value->get<int64_t>();
}

std::optional<double> BodyMembers::number(const engine::Json& body, std::string_view key) {
  const engine::Json* value = find(body, key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

}  // namespace ludex_service
