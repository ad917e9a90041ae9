#pragma once

// Reads the fields a type declares once in fields() from a JSON object:
//   template <class V> void fields(V& v) { v("speed", speed); v("target", target); }
// Kinds: bool, integers (range checked), float, double, std::string, enumerations (by name from
// ENGINE_ENUM_NAMES or by number), Vec2, Vec3, Color, std::vector, std::array, std::optional,
// records with their own fields(), AssetRef<T>, std::shared_ptr<T> of a definition asset, Ref<T>
// to an object or a component of the same file, CallList. A value at fault is reported with its
// JSON path and leaves the field as it was; unknown keys are reported too.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/DefinitionAsset.h"
#include "engine/content/EnumNames.h"
#include "engine/content/JsonNode.h"
#include "engine/content/LoadContext.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class AssetLibrary;
struct CallList;

namespace fields {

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
template <class T>
struct IsAssetRef : std::false_type {};
template <class X>
struct IsAssetRef<AssetRef<X>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class X>
struct IsShared<std::shared_ptr<X>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {};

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

// Non-template readers (FieldRead.cpp). Each returns whether the value was taken.
bool readBool(const Json& v, bool& out, LoadContext& ctx);
bool readSigned(const Json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                LoadContext& ctx);
bool readUnsigned(const Json& v, std::uint64_t hi, std::uint64_t& out, LoadContext& ctx);
bool readNumber(const Json& v, double limit, double& out, LoadContext& ctx);
bool readText(const Json& v, std::string& out, LoadContext& ctx);
bool readVec2(const Json& v, Vec2& out, LoadContext& ctx);
bool readVec3(const Json& v, Vec3& out, LoadContext& ctx);
bool readColor(const Json& v, Color& out, LoadContext& ctx);
bool readCalls(const Json& v, CallList& out, LoadContext& ctx);
bool readRaw(const Json& v, Json& out, LoadContext& ctx);
bool readEnum(const Json& v, std::span<const std::string_view> names, std::int64_t lo,
              std::int64_t hi, std::int64_t& out, LoadContext& ctx);
bool expectObject(const Json& v, LoadContext& ctx);
bool expectArray(const Json& v, LoadContext& ctx);
void wrongKind(const Json& v, std::string_view expected, LoadContext& ctx);
void reportUnknownKeys(const Json& object, const std::vector<std::string_view>& declared,
                       LoadContext& ctx);
// The path of an asset reference: false when the value is null or "" (no asset) or not a text.
bool assetPath(const Json& v, std::string& path, LoadContext& ctx);
std::shared_ptr<DefinitionAsset> referencedDefinition(const std::string& path, LoadContext& ctx);
void reportMissingAsset(const std::string& path, LoadContext& ctx);
void reportWrongDefinition(const DefinitionAsset& found, const std::string& path, LoadContext& ctx);
// The object a reference names; `none` tells an authored null from a fault.
GameObject* referencedObject(const Json& v, bool& none, LoadContext& ctx);
void reportMissingComponent(const Json& v, const std::type_info& type, LoadContext& ctx);

template <class T>
bool readValue(const Json& v, T& out, LoadContext& ctx);

struct FieldReader {
  const Json& object;
  LoadContext& ctx;
  std::vector<std::string_view>& declared;

  template <class X>
  void operator()(std::string_view key, X& field) {
    declared.push_back(key);
    if (const Json* v = node::find(object, key)) ctx.atKey(key, [&] { readValue(*v, field, ctx); });
  }
};

template <class T>
bool readRecord(const Json& v, T& record, LoadContext& ctx) {
  if (!expectObject(v, ctx)) return false;
  std::vector<std::string_view> declared;
  FieldReader reader{v, ctx, declared};
  record.fields(reader);
  reportUnknownKeys(v, declared, ctx);
  return true;
}

template <class Vector>
bool readVector(const Json& v, Vector& out, LoadContext& ctx) {
  if (!expectArray(v, ctx)) return false;
  using X = typename Vector::value_type;
  Vector result(node::size(v));
  for (size_t i = 0; i < result.size(); ++i) {
    // A faulty element stays at its default so that later ones keep their index.
    ctx.atIndex(i, [&] {
      if constexpr (std::is_same_v<X, bool>) {
        bool b = false;
        readValue(node::at(v, i), b, ctx);
        result[i] = b;
      } else {
        readValue(node::at(v, i), result[i], ctx);
      }
    });
  }
  out = std::move(result);
  return true;
}

template <class X, size_t N>
bool readArray(const Json& v, std::array<X, N>& out, LoadContext& ctx) {
  if (!expectArray(v, ctx)) return false;
  const size_t n = node::size(v);
  if (n != N) ctx.fail("expected " + std::to_string(N) + " elements, found " + std::to_string(n));
  for (size_t i = 0; i < N && i < n; ++i) {
    ctx.atIndex(i, [&] { readValue(node::at(v, i), out[i], ctx); });
  }
  return true;
}

template <class E>
bool readEnumeration(const Json& v, E& out, LoadContext& ctx) {
  using U = std::underlying_type_t<E>;
  constexpr bool kSigned = std::is_signed_v<U>;
  const std::int64_t lo = kSigned ? static_cast<std::int64_t>(std::numeric_limits<U>::min()) : 0;
  const std::int64_t hi = sizeof(U) >= sizeof(std::int64_t)
                              ? std::numeric_limits<std::int64_t>::max()
                              : static_cast<std::int64_t>(std::numeric_limits<U>::max());
  std::int64_t value = 0;
  if (!readEnum(v, EnumNames<E>::names(), lo, hi, value, ctx)) return false;
  out = static_cast<E>(value);
  return true;
}

template <class T>
bool readAssetRef(const Json& v, AssetRef<T>& out, LoadContext& ctx) {
  std::string path;
  if (!assetPath(v, path, ctx)) {
    if (node::isNull(v) || (node::text(v) != nullptr && node::text(v)->empty()))
      out = AssetRef<T>();
    return false;
  }
  std::shared_ptr<T> asset;
  if constexpr (std::is_base_of_v<DefinitionAsset, T>) {
    std::shared_ptr<DefinitionAsset> found = referencedDefinition(path, ctx);
    if (!found) return false;
    asset = std::dynamic_pointer_cast<T>(found);
    if (!asset) {
      reportWrongDefinition(*found, path, ctx);
      return false;
    }
  } else {
    if constexpr (requires(AssetLibrary & library) { T::loadAsset(library, path); }) {
      if (ctx.library() != nullptr) asset = T::loadAsset(*ctx.library(), path);
    } else {
      asset = T::loadAsset(path);
    }
    if (!asset) {
      reportMissingAsset(path, ctx);
      return false;
    }
  }
  out = AssetRef<T>(std::move(asset), path);
  return true;
}

template <class T>
bool readSharedDefinition(const Json& v, std::shared_ptr<T>& out, LoadContext& ctx) {
  static_assert(std::is_base_of_v<DefinitionAsset, T>,
                "a shared_ptr field must hold a definition asset");
  AssetRef<T> ref;
  if (!readAssetRef(v, ref, ctx)) {
    if (node::isNull(v) || (node::text(v) != nullptr && node::text(v)->empty())) out.reset();
    return false;
  }
  out = ref.shared();
  return true;
}

template <class T>
bool readObjectRef(const Json& v, Ref<T>& out, LoadContext& ctx) {
  bool none = false;
  GameObject* go = referencedObject(v, none, ctx);
  if (none) {
    out = nullptr;
    return true;
  }
  if (go == nullptr) return false;
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
    out = Ref<T>(go);
  } else {
    T* c = go->template getComponent<T>();
    if (c == nullptr) {
      reportMissingComponent(v, typeid(T), ctx);
      return false;
    }
    out = Ref<T>(c);
  }
  return true;
}

template <class X>
bool readOptional(const Json& v, std::optional<X>& out, LoadContext& ctx) {
  if (node::isNull(v)) {
    out.reset();
    return true;
  }
  X value = out ? *out : X{};
  if (!readValue(v, value, ctx)) return false;
  out = std::move(value);
  return true;
}

template <class T>
bool readValue(const Json& v, T& out, LoadContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    return readBool(v, out, ctx);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    std::int64_t i = 0;
    if (!readSigned(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), i, ctx)) {
      return false;
    }
    out = static_cast<T>(i);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    std::uint64_t u = 0;
    if (!readUnsigned(v, std::numeric_limits<T>::max(), u, ctx)) return false;
    out = static_cast<T>(u);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    double d = 0;
    if (!readNumber(v, static_cast<double>(std::numeric_limits<T>::max()), d, ctx)) return false;
    out = static_cast<T>(d);
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    return readEnumeration(v, out, ctx);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return readText(v, out, ctx);
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return readVec2(v, out, ctx);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return readVec3(v, out, ctx);
  } else if constexpr (std::is_same_v<T, Color>) {
    return readColor(v, out, ctx);
  } else if constexpr (std::is_same_v<T, CallList>) {
    return readCalls(v, out, ctx);
  } else if constexpr (std::is_same_v<T, Json>) {
    return readRaw(v, out, ctx);
  } else if constexpr (IsVector<T>::value) {
    return readVector(v, out, ctx);
  } else if constexpr (IsArray<T>::value) {
    return readArray(v, out, ctx);
  } else if constexpr (IsOptional<T>::value) {
    return readOptional(v, out, ctx);
  } else if constexpr (IsAssetRef<T>::value) {
    return readAssetRef(v, out, ctx);
  } else if constexpr (IsShared<T>::value) {
    return readSharedDefinition(v, out, ctx);
  } else if constexpr (IsRef<T>::value) {
    return readObjectRef(v, out, ctx);
  } else if constexpr (Record<T>) {
    return readRecord(v, out, ctx);
  } else {
    static_assert(kUnsupported<T>, "this field kind cannot be loaded from content");
  }
}

}  // namespace fields
}  // namespace engine
