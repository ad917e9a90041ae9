/*
 * Wraps the JSON library's calls as plain functions, so that only this code needs its full
 * definition. The lookups answer an unsuitable value with null, zero or an empty list, whereas
 * at() checks neither kind nor range and leaves both to the caller. Pointers and views handed out
 * refer into the Json itself and last only while it is unchanged.
 */
#include "engine/json/JsonNode.h"

#include <cmath>

#include "engine/json/Json.h"

namespace engine::node {

bool isNull(const Json& v) { return v.is_null(); }
bool isObject(const Json& v) { return v.is_object(); }
bool isArray(const Json& v) { return v.is_array(); }
std::string_view typeName(const Json& v) { return v.type_name(); }
size_t size(const Json& v) { return v.is_array() || v.is_object() ? v.size() : 0; }
const Json& at(const Json& array, size_t index) { return array[index]; }

const Json* find(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

std::vector<std::string_view> keys(const Json& object) {
  std::vector<std::string_view> out;
  if (!object.is_object()) return out;
  for (auto it = object.begin(); it != object.end(); ++it) out.emplace_back(it.key());
  return out;
}

const std::string* text(const Json& v) {
  return v.is_string() ? &v.get_ref<const std::string&>() : nullptr;
}

bool integer(const Json& v, std::int64_t& out) {
  // Tested first because is_number_integer() is also true for unsigned values.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    out = v.get<std::int64_t>();
    return true;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The upper bound is exclusive because 2^63 itself does not fit. So 3.0 reads as 3, while 3.5
    // and 0x1p63 are refused.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -0x1p63 || d >= 0x1p63) return false;
    out = static_cast<std::int64_t>(d);
    return true;
  }
  return false;
}

void makeObject(Json& v) { v = Json::object(); }
void makeArray(Json& v) { v = Json::array(); }
Json& member(Json& object, std::string_view key) { return object[std::string(key)]; }

// The reference returned may dangle after the next append, which can move the elements.
Json& append(Json& array) {
  array.push_back(nullptr);
  return array.back();
}

void set(Json& v, std::nullptr_t) { v = nullptr; }
void set(Json& v, bool b) { v = b; }
void set(Json& v, std::int64_t i) { v = i; }
void set(Json& v, std::uint64_t u) { v = u; }
void set(Json& v, double d) { v = d; }
void set(Json& v, std::string_view s) { v = std::string(s); }
void set(Json& v, const Json& value) { v = value; }

}  // namespace engine::node
