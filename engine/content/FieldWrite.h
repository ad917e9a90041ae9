/*
 * Turns a record into JSON by handing its fields() a FieldWriter, which passes each named member
 * to writeValue(). That function picks the form from the static type and calls itself for list
 * elements and optionals, and writeRecord() for nested records. Kinds that depend on content go to
 * the non-template writers, and the DumpContext travels along to supply object paths.
 */
#pragma once

// Writes the fields a type declares in fields() as JSON, in the form FieldRead.h reads back:
// enumerations by name, vectors and colours as arrays, assets by path, references by path.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/DefinitionAsset.h"
#include "engine/content/DumpContext.h"
#include "engine/content/EnumNames.h"
#include "engine/content/FieldRead.h"
#include "engine/json/JsonNode.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"

namespace engine {

class Object;
struct CallList;

namespace fields {

// Non-template writers (FieldWrite.cpp).
void writeVec2(Json& out, Vec2 v);
void writeVec3(Json& out, Vec3 v);
void writeColor(Json& out, Color c);
void writeCalls(Json& out, const CallList& calls, const DumpContext& ctx);
void writeEnum(Json& out, std::span<const std::string_view> names, std::int64_t value);
void writeObjectRef(Json& out, const Object* target, const DumpContext& ctx);

// Declared ahead because FieldWriter calls it, while its definition further down needs
// writeRecord().
template <class T>
void writeValue(Json& out, const T& value, const DumpContext& ctx);

// Holds only references, so the JSON object and the context must outlive it; writeRecord() keeps
// it on the stack for a single fields() call.
struct FieldWriter {
  Json& object;
  const DumpContext& ctx;
  template <class X>
  void operator()(std::string_view key, X& field) {
    writeValue(node::member(object, key), field, ctx);
  }
};

template <class T>
void writeRecord(Json& out, const T& record, const DumpContext& ctx) {
  // Comes before the fields are visited, because the writer adds its members to this object.
  node::makeObject(out);
  FieldWriter writer{out, ctx};
  // fields() is one declaration for loading, copying and dumping, hence not const; this only reads.
  const_cast<T&>(record).fields(writer);
}

// The order of the branches matters: bool is also an integral type and would otherwise be written
// as an unsigned number. Floats are widened to double, so 0.1f is written as roughly 0.1000000015.
template <class T>
void writeValue(Json& out, const T& value, const DumpContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    node::set(out, value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    node::set(out, static_cast<std::int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    node::set(out, static_cast<std::uint64_t>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    node::set(out, static_cast<double>(value));
  } else if constexpr (std::is_enum_v<T>) {
    writeEnum(out, EnumNames<T>::names(), static_cast<std::int64_t>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    node::set(out, std::string_view(value));
  } else if constexpr (std::is_same_v<T, Vec2>) {
    writeVec2(out, value);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    writeVec3(out, value);
  } else if constexpr (std::is_same_v<T, Color>) {
    writeColor(out, value);
  } else if constexpr (std::is_same_v<T, CallList>) {
    writeCalls(out, value, ctx);
  } else if constexpr (std::is_same_v<T, Json>) {
    node::set(out, value);
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    node::makeArray(out);
    using E = typename T::value_type;
    // The cast fixes the element type to value_type, so that a vector<bool> whose iterator yields
    // a proxy still reaches the bool branch.
    for (const auto& element : value)
      writeValue(node::append(out), static_cast<const E&>(element), ctx);
  } else if constexpr (IsOptional<T>::value) {
    if (value) {
      writeValue(out, *value, ctx);
    } else {
      node::set(out, nullptr);
    }
  } else if constexpr (IsAssetRef<T>::value) {
    // The path alone decides: a reference without one is written as null, which readAssetRef()
    // reads as no asset.
    if (value.path().empty()) {
      node::set(out, nullptr);
    } else {
      node::set(out, std::string_view(value.path()));
    }
  } else if constexpr (IsShared<T>::value) {
    if (value) {
      node::set(out, std::string_view(value->path()));
    } else {
      node::set(out, nullptr);
    }
  } else if constexpr (IsRef<T>::value) {
    // A Ref may point to an object or to a component; going through Object lets writeObjectRef()
    // sort out which.
    writeObjectRef(out, dynamic_cast<const Object*>(value.get()), ctx);
  } else if constexpr (Record<T>) {
    writeRecord(out, value, ctx);
  } else {
    // The condition depends on T, so it fails only when an unsupported type actually reaches this
    // branch.
    static_assert(kUnsupported<T>, "this field kind cannot be dumped");
  }
}

}  // namespace fields
}  // namespace engine
