#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

// Access to JSON values for code that only sees the forward declaration, so that headers read by
// every component source stay light. The full reader lives in engine/json/Json.h.
namespace node {

bool isNull(const Json& v);
bool isObject(const Json& v);
bool isArray(const Json& v);
std::string_view typeName(const Json& v);
size_t size(const Json& v);
const Json& at(const Json& array, size_t index);
// The member, or null when the value is not an object or has no such key.
const Json* find(const Json& object, std::string_view key);
std::vector<std::string_view> keys(const Json& object);
// The text of a string value, or null.
const std::string* text(const Json& v);
// A whole number that fits 64 bits (also a whole-numbered float), or false.
bool integer(const Json& v, std::int64_t& out);

void makeObject(Json& v);
void makeArray(Json& v);
Json& member(Json& object, std::string_view key);
Json& append(Json& array);
void set(Json& v, std::nullptr_t);
void set(Json& v, bool b);
void set(Json& v, std::int64_t i);
void set(Json& v, std::uint64_t u);
void set(Json& v, double d);
void set(Json& v, std::string_view s);
void set(Json& v, const Json& value);

}  // namespace node
}  // namespace engine
