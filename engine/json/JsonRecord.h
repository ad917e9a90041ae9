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
// found by argument-dependent lookup (these take precedence over the built-in forms).

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonReadContext.h"

namespace engine {
namespace json_detail {

struct FieldProbe {
  template <class X>
  void operator()(std::string_view, X&) {}
};

template <class T>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class X, size_t N>
struct IsArray<std::array<X, N>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class X>
struct IsOptional<std::optional<X>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

}  // namespace json_detail

template <class T>
concept JsonRecordType = requires(T& record, json_detail::FieldProbe& probe) {
  record.fields(probe);
};

template <class T>
concept JsonValueType = requires(const T& value, const Json& json, T& out) {
  { toJsonValue(value) } -> std::convertible_to<Json>;
  { fromJsonValue(json, out) } -> std::convertible_to<bool>;
};

namespace json_detail {

template <class T>
Json writeValue(const T& value);

// Returns whether the value was taken; faults (also inside a taken value) go to the context.
template <class T>
bool readValue(const Json& json, T& out, JsonReadContext& context);

struct FieldWriter {
  Json& object;
  template <class X>
  void operator()(std::string_view key, const X& field) {
    object[std::string(key)] = writeValue(field);
  }
};

struct FieldReader {
  const Json& object;
  JsonReadContext& context;
  template <class X>
  void operator()(std::string_view key, X& field) {
    const auto it = object.find(std::string(key));
    if (it == object.end()) return;  // a missing key keeps the default
    context.atKey(key, [&] { readValue(*it, field, context); });
  }
};

inline void failKind(const Json& json, std::string_view expected, JsonReadContext& context) {
  context.fail("expected " + std::string(expected) + ", found " + json.type_name());
}

// std::in_range refuses the character types, which are integers here.
template <class Int, class From>
bool fitsIn(From value) {
  using Limits = std::numeric_limits<Int>;
  if constexpr (std::is_signed_v<From>) {
    if (value < 0) {
      return std::is_signed_v<Int> &&
             static_cast<std::intmax_t>(value) >= static_cast<std::intmax_t>(Limits::min());
    }
  }
  return static_cast<std::uintmax_t>(value) <= static_cast<std::uintmax_t>(Limits::max());
}

template <class Int>
bool readInteger(const Json& json, Int& out, JsonReadContext& context) {
  std::optional<Int> value;
  if (json.is_number_unsigned()) {
    const auto u = json.get<std::uint64_t>();
    if (fitsIn<Int>(u)) value = static_cast<Int>(u);
  } else if (json.is_number_integer()) {
    const auto i = json.get<std::int64_t>();
    if (fitsIn<Int>(i)) value = static_cast<Int>(i);
  } else if (json.is_number_float()) {
    const double d = json.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) {
      failKind(json, "an integer", context);
      return false;
    }
    if (d >= -0x1p63 && d < 0x1p63) {
      const auto i = static_cast<std::int64_t>(d);
      if (fitsIn<Int>(i)) value = static_cast<Int>(i);
    } else if (d >= 0 && d < 0x1p64) {
      const auto u = static_cast<std::uint64_t>(d);
      if (fitsIn<Int>(u)) value = static_cast<Int>(u);
    }
  } else {
    failKind(json, "an integer", context);
    return false;
  }
  if (!value) {
    context.fail(dumpJson(json) + " is out of range");
    return false;
  }
  out = *value;
  return true;
}

template <class Float>
bool readFloating(const Json& json, Float& out, JsonReadContext& context) {
  if (!json.is_number()) {
    failKind(json, "a number", context);
    return false;
  }
  const double d = json.get<double>();
  if (std::abs(d) > static_cast<double>(std::numeric_limits<Float>::max())) {
    context.fail(dumpJson(json) + " is out of range");
    return false;
  }
  out = static_cast<Float>(d);
  return true;
}

template <class T>
bool readRecord(const Json& json, T& out, JsonReadContext& context) {
  if (!json.is_object()) {
    failKind(json, "an object", context);
    return false;
  }
  FieldReader reader{json, context};
  out.fields(reader);
  return true;
}

template <class Vector>
bool readVector(const Json& json, Vector& out, JsonReadContext& context) {
  if (!json.is_array()) {
    failKind(json, "an array", context);
    return false;
  }
  Vector result;
  result.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    // A faulty element stays at its default so that later ones keep their index.
    typename Vector::value_type element{};
    context.atIndex(i, [&] { readValue(json[i], element, context); });
    result.push_back(std::move(element));
  }
  out = std::move(result);
  return true;
}

template <class X, size_t N>
bool readArray(const Json& json, std::array<X, N>& out, JsonReadContext& context) {
  if (!json.is_array()) {
    failKind(json, "an array", context);
    return false;
  }
  if (json.size() != N) {
    context.fail("expected " + std::to_string(N) + " elements, found " +
                 std::to_string(json.size()));
  }
  for (size_t i = 0; i < N && i < json.size(); ++i) {
    context.atIndex(i, [&] { readValue(json[i], out[i], context); });
  }
  return true;
}

template <class X>
bool readOptional(const Json& json, std::optional<X>& out, JsonReadContext& context) {
  if (json.is_null()) {
    out.reset();
    return true;
  }
  X value = out ? *out : X{};
  if (!readValue(json, value, context)) return false;
  out = std::move(value);
  return true;
}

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

template <class T>
bool readValue(const Json& json, T& out, JsonReadContext& context) {
  if constexpr (JsonValueType<T>) {
    T value = out;
    if (!fromJsonValue(json, value)) {
      context.fail("unexpected " + std::string(json.type_name()) + " " + dumpJson(json));
      return false;
    }
    out = std::move(value);
    return true;
  } else if constexpr (std::is_same_v<T, Json>) {
    out = json;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) {
      failKind(json, "true or false", context);
      return false;
    }
    out = json.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return readInteger(json, out, context);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> number{};
    if (!readInteger(json, number, context)) return false;
    out = static_cast<T>(number);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    return readFloating(json, out, context);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) {
      failKind(json, "a string", context);
      return false;
    }
    out = json.get<std::string>();
    return true;
  } else if constexpr (IsOptional<T>::value) {
    return readOptional(json, out, context);
  } else if constexpr (IsVector<T>::value) {
    return readVector(json, out, context);
  } else if constexpr (IsArray<T>::value) {
    return readArray(json, out, context);
  } else if constexpr (JsonRecordType<T>) {
    return readRecord(json, out, context);
  } else {
    static_assert(kUnsupported<T>, "give this type fields() or toJsonValue/fromJsonValue");
  }
}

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
    json_detail::readValue(json, out, context);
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
