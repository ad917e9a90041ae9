#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Objects keep their keys in insertion order.
using Json = nlohmann::ordered_json;

struct JsonStyle {
  int indent = -1;           // < 0: compact; otherwise spaces per level and ": " after keys
  bool escapeSlash = false;  // write "/" as "\/" so that the text never holds "//"
};

// Never throws. Floating values that are exactly a float are written as the shortest text that
// reads back to that float ("0.1", "2.5", "3"); other doubles as the shortest round-trip text.
// NaN and infinities become null; invalid UTF-8 in strings is replaced.
std::string dumpJson(const Json& value, const JsonStyle& style = {});

// Never throws. On failure returns nullopt and, when asked, a short description with the byte
// position (1-based): "at byte 6: syntax error ...". Nesting deeper than kMaxJsonDepth is refused.
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);
inline constexpr int kMaxJsonDepth = 512;

// Member of an object, or the fallback when the object, the key or a value of that kind is
// missing. Never throw.
// A whole-numbered float counts as an integer; any number counts as a float.
int jsonInt(const Json& object, std::string_view key, int fallback = 0);
float jsonFloat(const Json& object, std::string_view key, float fallback = 0.0f);
std::string jsonString(const Json& object, std::string_view key, std::string_view fallback = {});
bool jsonBool(const Json& object, std::string_view key, bool fallback = false);

}  // namespace engine
