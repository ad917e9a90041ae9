#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AssetReader.h"
#include "engine/content/AssetRef.h"

namespace engine {

// Reads a record's fields() declaration from a JSON object of a presentation asset: numbers,
// flags, texts, enumerations by name, vectors ([x, y]), colours, lists, nested records and asset
// references by resource path. Missing keys keep their defaults; faults go to the reader.
class AssetFieldReader {
 public:
  AssetFieldReader(const Json& object, AssetReader& reader) : object_(object), r_(reader) {}

  template <class T>
  void operator()(std::string_view key, T& field) {
    auto it = object_.find(std::string(key));
    if (it == object_.end() || it->is_null()) return;
    r_.at(key, [&] { read(*it, field); });
  }

  // Members that the record does not declare are reported, except `alsoKnown` ones.
  template <class T>
  static void readRecord(const Json& json, T& record, AssetReader& reader,
                         std::vector<std::string_view> alsoKnown = {}) {
    if (!json.is_object()) {
      reader.fail("expected an object");
      return;
    }
    KeyList keys{alsoKnown};
    record.fields(keys);
    reader.checkKeys(json, keys.names);
    AssetFieldReader visitor(json, reader);
    record.fields(visitor);
  }

  // The keys a record declares.
  struct KeyList {
    std::vector<std::string_view> names;
    template <class X>
    void operator()(std::string_view key, X&) {
      names.push_back(key);
    }
  };

 private:
  template <class T>
  struct IsVector : std::false_type {};
  template <class X, class A>
  struct IsVector<std::vector<X, A>> : std::true_type {};
  template <class T>
  struct IsAssetRef : std::false_type {};
  template <class X>
  struct IsAssetRef<AssetRef<X>> : std::true_type {};

  template <class T>
  void read(const Json& v, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
      if (v.is_boolean()) {
        out = v.get<bool>();
      } else {
        r_.fail("expected true or false");
      }
    } else if constexpr (std::is_same_v<T, int>) {
      if (v.is_number_integer() && v.get<long long>() >= -(1LL << 31) &&
          v.get<long long>() < (1LL << 31)) {
        out = v.get<int>();
      } else {
        r_.fail("expected an integer");
      }
    } else if constexpr (std::is_same_v<T, float>) {
      if (auto f = r_.numberValue(v)) out = *f;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (v.is_string()) {
        out = v.get<std::string>();
      } else {
        r_.fail("expected a text");
      }
    } else if constexpr (std::is_enum_v<T>) {
      if (auto e = r_.enumValue<T>(v)) out = *e;
    } else if constexpr (std::is_same_v<T, Color>) {
      if (auto c = r_.colorValue(v)) out = *c;
    } else if constexpr (std::is_same_v<T, Vec2>) {
      float c[3] = {out.x, out.y, 0};
      readNumbers(v, c, 2, 2);
      out = Vec2(c[0], c[1]);
    } else if constexpr (std::is_same_v<T, Vec3>) {
      float c[3] = {out.x, out.y, out.z};
      readNumbers(v, c, 2, 3);
      out = Vec3(c[0], c[1], c[2]);
    } else if constexpr (IsAssetRef<T>::value) {
      if (v.is_string()) {
        out = T(v.get<std::string>());
      } else {
        r_.fail("expected a resource path");
      }
    } else if constexpr (IsVector<T>::value) {
      if (!v.is_array()) {
        r_.fail("expected an array");
        return;
      }
      T list;
      for (size_t i = 0; i < v.size(); ++i) {
        typename T::value_type element{};
        r_.context().atIndex(i, [&] { read(v[i], element); });
        list.push_back(std::move(element));
      }
      out = std::move(list);
    } else {
      readRecord(v, out, r_);
    }
  }

  // [x, y] or [x, y, z]; a single number sets every component; {"x":..,"y":..} too.
  void readNumbers(const Json& v, float* out, size_t least, size_t most);

  const Json& object_;
  AssetReader& r_;
};

}  // namespace engine
