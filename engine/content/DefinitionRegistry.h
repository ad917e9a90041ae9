#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/content/DefinitionAsset.h"
#include "engine/content/FieldRead.h"
#include "engine/content/FieldWrite.h"

namespace engine {

// A kind of definition asset: its name as written in files ("kind": "ItemObj"), how to make one,
// and its fields.
struct DefinitionType {
  std::string kind;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<DefinitionAsset>()> create;
  void (*load)(DefinitionAsset& asset, const Json& fields, LoadContext& ctx) = nullptr;
  void (*dump)(const DefinitionAsset& asset, Json& out, const DumpContext& ctx) = nullptr;
  // Lets go of the assets it references, keeping their paths; definitions may reference each
  // other in cycles, which their library breaks this way when it closes.
  void (*release)(DefinitionAsset& asset) = nullptr;
};

namespace fields {

template <class T>
void releaseAssets(T& value);

struct AssetReleaser {
  template <class X>
  void operator()(std::string_view, X& field) {
    releaseAssets(field);
  }
};

template <class T>
void releaseAssets(T& value) {
  if constexpr (IsAssetRef<T>::value) {
    value = T(value.path());
  } else if constexpr (IsShared<T>::value) {
    value.reset();
  } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
    if constexpr (!std::is_same_v<typename T::value_type, bool>) {
      for (auto& element : value) releaseAssets(element);
    }
  } else if constexpr (IsOptional<T>::value) {
    if (value) releaseAssets(*value);
  } else if constexpr (Record<T>) {
    AssetReleaser releaser;
    value.fields(releaser);
  }
}

}  // namespace fields

class DefinitionRegistry {
 public:
  static DefinitionRegistry& instance();

  template <class T>
  const DefinitionType& add(std::string kind);

  const DefinitionType* find(std::string_view kind) const;
  const DefinitionType* find(const std::type_info& type) const;

 private:
  DefinitionType& insert(std::string kind, std::type_index type);
  std::map<std::string, std::unique_ptr<DefinitionType>, std::less<>> byKind_;
  std::unordered_map<std::type_index, DefinitionType*> byType_;
};

template <class T>
const DefinitionType& DefinitionRegistry::add(std::string kind) {
  static_assert(std::is_base_of_v<DefinitionAsset, T>,
                "derive definition assets from Definition<T>");
  DefinitionType& t = insert(std::move(kind), typeid(T));
  t.create = [] { return std::static_pointer_cast<DefinitionAsset>(std::make_shared<T>()); };
  t.load = [](DefinitionAsset& a, const Json& json, LoadContext& ctx) {
    fields::readRecord(json, static_cast<T&>(a), ctx);
  };
  t.dump = [](const DefinitionAsset& a, Json& out, const DumpContext& ctx) {
    fields::writeRecord(out, static_cast<const T&>(a), ctx);
  };
  t.release = [](DefinitionAsset& a) { fields::releaseAssets(static_cast<T&>(a)); };
  return t;
}

}  // namespace engine

// Registers a definition asset kind at start-up; place it in the type's source file.
#define ENGINE_DEFINITION_CONCAT_INNER(a, b) a##b
#define ENGINE_DEFINITION_CONCAT(a, b) ENGINE_DEFINITION_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_DEFINITION(T, KIND)                                          \
  static const bool ENGINE_DEFINITION_CONCAT(definitionRegistered_, __LINE__) = [] { \
    ::engine::DefinitionRegistry::instance().add<T>(KIND);                           \
    return true;                                                                     \
  }()
