/*
 * Checks, reads and converts event values, which hold an integer of either width, a string, a
 * boolean or nothing.
 */
#include "ludex/EventValue.h"

namespace ludex {

bool EventValue::is(EventValueType type) const {
  switch (type) {
    case EventValueType::Int32:
      return std::holds_alternative<int32_t>(value_);
    case EventValueType::Int64:
      return std::holds_alternative<int64_t>(value_);
    case EventValueType::String:
      return std::holds_alternative<std::string>(value_);
    case EventValueType::Boolean:
      return std::holds_alternative<bool>(value_);
  }
  // A value holding nothing matches none of the four types.
  return false;
}

std::string EventValue::text() const {
  const auto* s = std::get_if<std::string>(&value_);
  // Other types give an empty string and are not converted to text.
  return s ? *s : std::string();
}

std::string_view EventValue::typeName(EventValueType type) {
  switch (type) {
    case EventValueType::Int32:
      return "Int32";
    case EventValueType::Int64:
      return "Int64";
    case EventValueType::String:
      return "String";
    case EventValueType::Boolean:
      return "Boolean";
  }
  return "";
}

engine::Json toJsonValue(const EventValue& value) {
  return std::visit(
      [](const auto& v) -> engine::Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else {
          return v;
        }
      },
      value.value_);
}

bool fromJsonValue(const engine::Json& json, EventValue& value) {
  if (json.is_null()) {
    value = EventValue();
  } else if (json.is_boolean()) {
    value = EventValue(json.get<bool>());
  } else if (json.is_string()) {
    value = EventValue(json.get<std::string>());
  } else if (json.is_number_integer()) {
    // The width follows the number, not the type it was written from: 2147483647 becomes Int32 and
    // 2147483648 becomes Int64, so a small Int64 comes back as Int32.
    const auto n = json.get<int64_t>();
    value =
        (n >= INT32_MIN && n <= INT32_MAX) ? EventValue(static_cast<int32_t>(n)) : EventValue(n);
  } else {
    // Fractions, arrays and objects are refused, and value keeps its old content.
    return false;
  }
  return true;
}

}  // namespace ludex
