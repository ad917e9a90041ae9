#pragma once

// One declaration of a record's fields serves reading, writing and dumping:
//
//   struct Item {
//     int count = 0;
//     std::string name;
//     template <class V> void fields(V& v) { v("count", count); v("name", name); }
//   };
//
// Keys follow the declaration order. Supported members: bool, integers (range checked), float,
// double, std::string, enums (as their numbers), Json, std::vector, std::array, std::optional
// (null when empty), nested records, and any type with free functions
//   Json toJsonValue(const T&);  bool fromJsonValue(const Json&, T&);
// found by argument-dependent lookup (these take precedence over the built-in forms). Reading goes
// through the typed JSON reader (TypedRead.h) in the records' dialect: members a record does not
// declare are ignored, so that a record written by a newer version still reads.

#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonReadContext.h"
#include "engine/json/TypedRead.h"

namespace engine {
namespace json_detail {

using typed::IsArray;
using typed::IsOptional;
using typed::IsVector;
using typed::kUnsupported;

}  // namespace json_detail

template <class T>
concept JsonRecordType = typed::Record<T>;

template <class T>
concept JsonValueType = requires(const T& value, const Json& json, T& out) {
  { toJsonValue(value) } -> std::convertible_to<Json>;
  { fromJsonValue(json, out) } -> std::convertible_to<bool>;
};

namespace json_detail {

template <class T>
Json writeValue(const T& value);

struct FieldWriter {
  Json& object;
  template <class X>
  void operator()(std::string_view key, const X& field) {
    object[std::string(key)] = writeValue(field);
  }
};

template <class T>
Json writeValue(const T& value) {
  if constexpr (JsonValueType<T>) {
    return toJsonValue(value);
  } else if constexpr (std::is_same_v<T, Json>) {
    return value;
  } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> ||
                       std::is_floating_point_v<T> || std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (IsOptional<T>::value) {
    return value ? writeValue(*value) : Json(nullptr);
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    Json array = Json::array();
    for (const auto& element : value) array.push_back(writeValue(element));
    return array;
  } else if constexpr (JsonRecordType<T>) {
    Json object = Json::object();
    FieldWriter writer{object};
    // fields() is one declaration for reading and writing, hence not const; writing only reads.
    const_cast<T&>(value).fields(writer);
    return object;
  } else {
    static_assert(kUnsupported<T>, "give this type fields() or toJsonValue/fromJsonValue");
  }
}

// Save records and the SDK's files: the built-in kinds and the types with their own
// toJsonValue/fromJsonValue; undeclared members are ignored.
struct RecordDialect {
  using Faults = JsonReadContext;
  static constexpr bool kUnknownKeysAreFaults = false;

  template <class T>
  static constexpr bool kOwnKind = JsonValueType<T>;

  template <class T>
  static bool readOwn(const Json& json, T& out, JsonReadContext& context) {
    T value = out;
    if (!fromJsonValue(json, value)) {
      context.fail("unexpected " + std::string(json.type_name()) + " " + dumpJson(json));
      return false;
    }
    out = std::move(value);
    return true;
  }
};

}  // namespace json_detail

template <class T>
Json toJson(const T& value) {
  return json_detail::writeValue(value);
}

// Reads what it can: missing keys keep their defaults, values of the wrong kind are reported with
// their path and skipped. Returns false when anything was at fault. Never throws.
template <class T>
bool fromJson(const Json& json, T& out, std::string* error = nullptr) {
  JsonReadContext context;
  try {
    typed::readValue<json_detail::RecordDialect>(json, out, context);
  } catch (const std::exception& e) {
    context.fail(e.what());
  }
  if (error) *error = context.errors();
  return context.ok();
}

// Compact JSON text of the record, for logs and test messages.
template <class T>
std::string dumpRecord(const T& value) {
  return dumpJson(toJson(value));
}

}  // namespace engine
