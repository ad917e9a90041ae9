#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/json/Json.h"
#include "engine/json/JsonReadContext.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// Reads the members of a presentation asset's JSON with defaults, and collects every fault with its
// JSON path so that the file is reported once ("<file>: $.tracks[1].property: ...").
class AssetReader {
 public:
  explicit AssetReader(std::string file) : file_(std::move(file)) {}

  JsonReadContext& context() { return context_; }
  const std::string& file() const { return file_; }
  void fail(std::string_view what) { context_.fail(what); }

  // Each member getter keeps the fallback when the key is missing or holds the wrong kind.
  float number(const Json& object, std::string_view key, float fallback);
  int integer(const Json& object, std::string_view key, int fallback);
  bool flag(const Json& object, std::string_view key, bool fallback);
  std::string text(const Json& object, std::string_view key, std::string fallback = {});
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with components from 0 to 1.
  Color color(const Json& object, std::string_view key, Color fallback);
  // A number (both ends) or [min, max].
  Vec2 range(const Json& object, std::string_view key, Vec2 fallback);
  Vec3 vector(const Json& object, std::string_view key, Vec3 fallback);
  template <class E>
  E enumeration(const Json& object, std::string_view key, E fallback);

  // Value readers for a value at the current path.
  std::optional<float> numberValue(const Json& value);
  std::optional<Color> colorValue(const Json& value);
  template <class E>
  std::optional<E> enumValue(const Json& value);

  // Runs f(element) for each element of an array member, with the path extended.
  template <class F>
  void each(const Json& object, std::string_view key, F&& f);
  template <class F>
  void at(std::string_view key, F&& f) {
    context_.atKey(key, std::forward<F>(f));
  }

  // Reports every member of the object that is not one of the known keys (nor "kind", which
  // names the content kind for the asset check).
  void checkKeys(const Json& object, std::initializer_list<std::string_view> known);
  void checkKeys(const Json& object, const std::vector<std::string_view>& known);

  // Logs the collected faults as one error line; returns whether there were none.
  bool finish();

 private:
  const Json* member(const Json& object, std::string_view key);
  void wrongKind(const Json& value, std::string_view expected);

  std::string file_;
  JsonReadContext context_;
};

template <class E>
std::optional<E> AssetReader::enumValue(const Json& value) {
  const auto names = EnumNames<E>::names();
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == s) return static_cast<E>(i);
    }
    std::string known;
    for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
    fail("unknown name \"" + s + "\" (one of " + known + ")");
    return std::nullopt;
  }
  if (value.is_number_integer() && value.get<long long>() >= 0 &&
      value.get<long long>() < static_cast<long long>(names.size())) {
    return static_cast<E>(value.get<int>());
  }
  wrongKind(value, "a name");
  return std::nullopt;
}

template <class E>
E AssetReader::enumeration(const Json& object, std::string_view key, E fallback) {
  const Json* v = member(object, key);
  if (v == nullptr) return fallback;
  std::optional<E> out;
  at(key, [&] { out = enumValue<E>(*v); });
  return out.value_or(fallback);
}

template <class F>
void AssetReader::each(const Json& object, std::string_view key, F&& f) {
  const Json* v = member(object, key);
  if (v == nullptr) return;
  at(key, [&] {
    if (!v->is_array()) {
      wrongKind(*v, "an array");
      return;
    }
    for (size_t i = 0; i < v->size(); ++i) context_.atIndex(i, [&] { f((*v)[i]); });
  });
}

}  // namespace engine
