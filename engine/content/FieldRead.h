#pragma once

// Reads the fields a type declares once in fields() from a content file, through the typed JSON
// reader (engine/json/TypedRead.h) in the content's dialect:
//   template <class V> void fields(V& v) { v("speed", speed); v("target", target); }
// Kinds: the reader's own (bool, integers, floats, texts, lists, arrays, optionals, records) and
// enumerations (by name from ENGINE_ENUM_NAMES or by number), Vec2, Vec3, Color, AssetRef<T>,
// std::shared_ptr<T> of a definition asset, Ref<T> to an object or a component of the same file,
// CallList. A value at fault is reported with its JSON path and leaves the field as it was;
// unknown keys are reported too.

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
#include "engine/content/LoadContext.h"
#include "engine/json/JsonNode.h"
#include "engine/json/TypedRead.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class AssetLibrary;
struct CallList;

namespace fields {

using typed::IsArray;
using typed::IsOptional;
using typed::IsVector;
using typed::kUnsupported;
using typed::Record;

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

using typed::expectArray;
using typed::expectObject;
using typed::readBool;
using typed::readNumber;
using typed::readRaw;
using typed::readSigned;
using typed::readText;
using typed::readUnsigned;
using typed::reportUnknownKeys;
using typed::wrongKind;

// Readers of the kinds only content holds (FieldRead.cpp). Each returns whether the value was
// taken.
bool readVec2(const Json& v, Vec2& out, LoadContext& ctx);
bool readVec3(const Json& v, Vec3& out, LoadContext& ctx);
bool readColor(const Json& v, Color& out, LoadContext& ctx);
bool readCalls(const Json& v, CallList& out, LoadContext& ctx);
bool readEnum(const Json& v, std::span<const std::string_view> names, std::int64_t lo,
              std::int64_t hi, std::int64_t& out, LoadContext& ctx);
// The path of an asset reference: false when the value is null or "" (no asset) or not a text.
bool assetPath(const Json& v, std::string& path, LoadContext& ctx);
std::shared_ptr<DefinitionAsset> referencedDefinition(const std::string& path, LoadContext& ctx);
void reportMissingAsset(const std::string& path, LoadContext& ctx);
void reportWrongDefinition(const DefinitionAsset& found, const std::string& path, LoadContext& ctx);
// The object a reference names; `none` tells an authored null from a fault.
GameObject* referencedObject(const Json& v, bool& none, LoadContext& ctx);
void reportMissingComponent(const Json& v, const std::type_info& type, LoadContext& ctx);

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

// Content files: besides the built-in kinds, enumerations by name, vectors, colours, call lists,
// assets by path and references to objects of the same file; a member no field declares is a
// fault (most often a misspelt name).
struct ContentDialect {
  using Faults = LoadContext;
  static constexpr bool kUnknownKeysAreFaults = true;

  template <class T>
  static constexpr bool kOwnKind =
      std::is_enum_v<T> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
      std::is_same_v<T, Color> || std::is_same_v<T, CallList> || IsAssetRef<T>::value ||
      IsShared<T>::value || IsRef<T>::value;

  template <class T>
  static bool readOwn(const Json& v, T& out, LoadContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
      return readEnumeration(v, out, ctx);
    } else if constexpr (std::is_same_v<T, Vec2>) {
      return readVec2(v, out, ctx);
    } else if constexpr (std::is_same_v<T, Vec3>) {
      return readVec3(v, out, ctx);
    } else if constexpr (std::is_same_v<T, Color>) {
      return readColor(v, out, ctx);
    } else if constexpr (std::is_same_v<T, CallList>) {
      return readCalls(v, out, ctx);
    } else if constexpr (IsAssetRef<T>::value) {
      return readAssetRef(v, out, ctx);
    } else if constexpr (IsShared<T>::value) {
      return readSharedDefinition(v, out, ctx);
    } else {
      return readObjectRef(v, out, ctx);
    }
  }
};

template <class T>
bool readValue(const Json& v, T& out, LoadContext& ctx) {
  return typed::readValue<ContentDialect>(v, out, ctx);
}

template <class T>
bool readRecord(const Json& v, T& record, LoadContext& ctx) {
  return typed::readRecord<ContentDialect>(v, record, ctx);
}

}  // namespace fields
}  // namespace engine
