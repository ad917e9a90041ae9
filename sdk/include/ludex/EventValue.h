#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/json/Json.h"

namespace ludex {

// The kinds a custom event's value may have.
enum class EventValueType { Int32, Int64, String, Boolean };

// One value of a custom event's data: a 32-bit or 64-bit integer, a text, a bool, or null. The
// kind is the one the caller wrote, as the service's key table checks it.
class EventValue {
 public:
  EventValue() = default;
  EventValue(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
      EventValue(T v) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T> && sizeof(T) <= sizeof(int32_t)) {
      value_ = static_cast<int32_t>(v);
    } else {
      value_ = static_cast<int64_t>(v);
    }
  }
  EventValue(bool v) : value_(v) {}                               // NOLINT
  EventValue(std::string v) : value_(std::move(v)) {}             // NOLINT
  EventValue(std::string_view v) : value_(std::string(v)) {}      // NOLINT
  EventValue(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT

  bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool is(EventValueType type) const;
  // The text of a text value; empty for other kinds.
  std::string text() const;

  static std::string_view typeName(EventValueType type);

  friend engine::Json toJsonValue(const EventValue& value);
  friend bool fromJsonValue(const engine::Json& json, EventValue& value);
  bool operator==(const EventValue&) const = default;

 private:
  std::variant<std::monostate, int32_t, int64_t, std::string, bool> value_;
};

}  // namespace ludex
