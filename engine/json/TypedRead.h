#pragma once

// The one reader of typed values from JSON, for save records and content fields alike. A type
// declares its fields once:
//   template <class V> void fields(V& v) { v("count", count); v("name", name); }
// Built-in kinds: bool, integers (range checked), float, double, std::string, enumerations by
// number, Json (taken as it is), std::vector, std::array, std::optional (null empties it) and
// records with their own fields(). A dialect says what else its files hold and how strict it is:
//
//   struct Dialect {
//     using Faults = ...;                                  // a JsonFaults
//     static constexpr bool kUnknownKeysAreFaults = ...;   // members a record does not declare
//     template <class T> static constexpr bool kOwnKind = ...;  // kinds it reads itself, first
//     template <class T> static bool readOwn(const Json&, T&, Faults&);
//   };
//
// A value at fault is reported with its JSON path and leaves the value as it was; a faulty element
// of a list stays at its default so that later ones keep their index. Only the forward
// declaration of Json is needed here, so that headers read by every component stay light.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonFaults.h"
#include "engine/json/JsonNode.h"

namespace engine::typed {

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

struct KeyProbe {
  template <class X>
  void operator()(std::string_view, X&) {}
};
template <class T>
concept Record = requires(T& record, KeyProbe& probe) {
  record.fields(probe);
};

template <class>
inline constexpr bool kUnsupported = false;

// Readers of single values (TypedRead.cpp). Each returns whether the value was taken.
bool readBool(const Json& v, bool& out, JsonFaults& faults);
// A whole number (also a whole-numbered float) within lo..hi.
bool readSigned(const Json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                JsonFaults& faults);
bool readUnsigned(const Json& v, std::uint64_t hi, std::uint64_t& out, JsonFaults& faults);
// A finite number of at most `limit` either way.
bool readNumber(const Json& v, double limit, double& out, JsonFaults& faults);
bool readText(const Json& v, std::string& out, JsonFaults& faults);
bool readRaw(const Json& v, Json& out, JsonFaults& faults);
bool expectObject(const Json& v, JsonFaults& faults);
bool expectArray(const Json& v, JsonFaults& faults);
void wrongKind(const Json& v, std::string_view expected, JsonFaults& faults);
void wrongCount(size_t expected, size_t found, JsonFaults& faults);
void reportUnknownKeys(const Json& object, const std::vector<std::string_view>& declared,
                       JsonFaults& faults);

template <class D, class T>
bool readValue(const Json& v, T& out, typename D::Faults& faults);

template <class D>
struct FieldReader {
  const Json& object;
  typename D::Faults& faults;
  // The keys the record declares, collected where undeclared ones are faults.
  std::vector<std::string_view>* declared;

  template <class X>
  void operator()(std::string_view key, X& field) {
    if (declared != nullptr) declared->push_back(key);
    if (const Json* v = node::find(object, key)) {
      faults.atKey(key, [&] { readValue<D>(*v, field, faults); });
    }
  }
};

template <class D, class T>
bool readRecord(const Json& v, T& record, typename D::Faults& faults) {
  if (!expectObject(v, faults)) return false;
  if constexpr (D::kUnknownKeysAreFaults) {
    std::vector<std::string_view> declared;
    FieldReader<D> reader{v, faults, &declared};
    record.fields(reader);
    reportUnknownKeys(v, declared, faults);
  } else {
    FieldReader<D> reader{v, faults, nullptr};
    record.fields(reader);
  }
  return true;
}

template <class Int>
bool readInteger(const Json& v, Int& out, JsonFaults& faults) {
  if constexpr (std::is_signed_v<Int>) {
    std::int64_t i = 0;
    if (!readSigned(v, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), i,
                    faults)) {
      return false;
    }
    out = static_cast<Int>(i);
  } else {
    std::uint64_t u = 0;
    if (!readUnsigned(v, std::numeric_limits<Int>::max(), u, faults)) return false;
    out = static_cast<Int>(u);
  }
  return true;
}

template <class Float>
bool readFloating(const Json& v, Float& out, JsonFaults& faults) {
  double d = 0;
  if (!readNumber(v, static_cast<double>(std::numeric_limits<Float>::max()), d, faults)) {
    return false;
  }
  out = static_cast<Float>(d);
  return true;
}

template <class E>
bool readEnumNumber(const Json& v, E& out, JsonFaults& faults) {
  std::underlying_type_t<E> number{};
  if (!readInteger(v, number, faults)) return false;
  out = static_cast<E>(number);
  return true;
}

template <class D, class Vector>
bool readVector(const Json& v, Vector& out, typename D::Faults& faults) {
  if (!expectArray(v, faults)) return false;
  const size_t n = node::size(v);
  Vector result;
  result.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    typename Vector::value_type element{};
    faults.atIndex(i, [&] { readValue<D>(node::at(v, i), element, faults); });
    result.push_back(std::move(element));
  }
  out = std::move(result);
  return true;
}

template <class D, class X, size_t N>
bool readArray(const Json& v, std::array<X, N>& out, typename D::Faults& faults) {
  if (!expectArray(v, faults)) return false;
  const size_t n = node::size(v);
  if (n != N) wrongCount(N, n, faults);
  for (size_t i = 0; i < N && i < n; ++i) {
    faults.atIndex(i, [&] { readValue<D>(node::at(v, i), out[i], faults); });
  }
  return true;
}

template <class D, class X>
bool readOptional(const Json& v, std::optional<X>& out, typename D::Faults& faults) {
  if (node::isNull(v)) {
    out.reset();
    return true;
  }
  X value = out ? *out : X{};
  if (!readValue<D>(v, value, faults)) return false;
  out = std::move(value);
  return true;
}

template <class D, class T>
bool readValue(const Json& v, T& out, typename D::Faults& faults) {
  if constexpr (D::template kOwnKind<T>) {
    return D::readOwn(v, out, faults);
  } else if constexpr (std::is_same_v<T, Json>) {
    return readRaw(v, out, faults);
  } else if constexpr (std::is_same_v<T, bool>) {
    return readBool(v, out, faults);
  } else if constexpr (std::is_integral_v<T>) {
    return readInteger(v, out, faults);
  } else if constexpr (std::is_floating_point_v<T>) {
    return readFloating(v, out, faults);
  } else if constexpr (std::is_enum_v<T>) {
    return readEnumNumber(v, out, faults);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return readText(v, out, faults);
  } else if constexpr (IsOptional<T>::value) {
    return readOptional<D>(v, out, faults);
  } else if constexpr (IsVector<T>::value) {
    return readVector<D>(v, out, faults);
  } else if constexpr (IsArray<T>::value) {
    return readArray<D>(v, out, faults);
  } else if constexpr (Record<T>) {
    return readRecord<D>(v, out, faults);
  } else {
    static_assert(kUnsupported<T>, "this kind of value cannot be read from JSON");
  }
}

}  // namespace engine::typed
