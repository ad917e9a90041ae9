/*
 * Writes, parses and reads JSON around nlohmann's value type. Writer walks a value recursively,
 * with value calling object and array and these calling it back, and appends to one string while
 * passing the depth along for indentation. Parsing scans the raw text for excess nesting before
 * the library sees it, then turns parser exceptions into nullopt and a message. The typed readers
 * share one member lookup and return the fallback instead of converting between kinds.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "engine/util/Text.h"

namespace engine {
namespace {

void appendFloating(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // A value that is exactly a float gets the float's shortest text: 0.1f is "0.1", not
  // "0.10000000149011612".
  const bool floatRange = std::abs(value) <= std::numeric_limits<float>::max();
  // The range is tested first because converting a double beyond float's range is undefined
  // behavior.
  const float narrow = floatRange ? static_cast<float>(value) : 0.0f;
  // Widening back shows whether narrowing lost anything: 0.5 survives and is written as a float,
  // while the double 0.1 doesn't and goes to doubleToText.
  out += floatRange && static_cast<double>(narrow) == value ? text::floatToText(narrow)
                                                            : text::doubleToText(value);
}

template <class Int>
void appendInteger(std::string& out, Int value) {
  // The longest 64-bit values, such as -9223372036854775808, take 20 characters, so to_chars can't
  // run out of room.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// True when the text can be copied between quotes without escaping. '/' passes too, as
// escapeSlashes deals with it afterwards.
bool plainAscii(const std::string& s) {
  for (unsigned char c : s) {
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  }
  return true;
}

// Holds references to the output and the style, so both must outlive the writer.
class Writer {
 public:
  Writer(std::string& out, const JsonStyle& style) : out_(out), style_(style) {}

  void value(const Json& v, int depth) {
    switch (v.type()) {
      case Json::value_t::object:
        object(v, depth);
        break;
      case Json::value_t::array:
        array(v, depth);
        break;
      case Json::value_t::string:
        string(v.get_ref<const std::string&>(), &v);
        break;
      case Json::value_t::boolean:
        out_ += v.get<bool>() ? "true" : "false";
        break;
      case Json::value_t::number_integer:
        appendInteger(out_, v.get<std::int64_t>());
        break;
      case Json::value_t::number_unsigned:
        // Values above 9223372036854775807 don't fit a signed 64-bit integer, hence the separate
        // unsigned case.
        appendInteger(out_, v.get<std::uint64_t>());
        break;
      case Json::value_t::number_float:
        appendFloating(out_, v.get<double>());
        break;
      case Json::value_t::binary:
        out_ += v.dump();
        break;
      case Json::value_t::null:
      case Json::value_t::discarded:
        out_ += "null";
        break;
    }
  }

 private:
  // An indent of 0 is still pretty: it gives line breaks without leading spaces.
  bool pretty() const { return style_.indent >= 0; }

  void newline(int depth) {
    out_ += '\n';
    // Depth 2 with indent 4 gives 8 spaces. Callers check pretty() first, so a negative indent
    // never reaches this cast.
    out_.append(static_cast<size_t>(depth) * static_cast<size_t>(style_.indent), ' ');
  }

  void object(const Json& v, int depth) {
    // Empty objects stay on one line even in pretty style.
    if (v.empty()) {
      out_ += "{}";
      return;
    }
    out_ += '{';
    bool first = true;
    for (const auto& [key, member] : v.items()) {
      if (!first) out_ += ',';
      first = false;
      if (pretty()) newline(depth + 1);
      // A key has no JSON node of its own, so one that needs escaping goes through a temporary
      // value.
      string(key, nullptr);
      out_ += pretty() ? ": " : ":";
      value(member, depth + 1);
    }
    if (pretty()) newline(depth);
    out_ += '}';
  }

  void array(const Json& v, int depth) {
    if (v.empty()) {
      out_ += "[]";
      return;
    }
    out_ += '[';
    bool first = true;
    for (const Json& element : v) {
      if (!first) out_ += ',';
      first = false;
      if (pretty()) newline(depth + 1);
      value(element, depth + 1);
    }
    if (pretty()) newline(depth);
    out_ += ']';
  }

  // `node` is the string's own JSON value when there is one, which spares a copy.
  void string(const std::string& s, const Json* node) {
    // Marks where this string begins, so that escapeSlashes doesn't escape the earlier output a
    // second time.
    const size_t start = out_.size();
    if (plainAscii(s)) {
      out_ += '"';
      out_ += s;
      out_ += '"';
    } else {
      // nlohmann's escaping with invalid UTF-8 replaced, which never throws.
      const auto handler = Json::error_handler_t::replace;
      out_ += node ? node->dump(-1, ' ', false, handler) : Json(s).dump(-1, ' ', false, handler);
    }
    if (style_.escapeSlash) escapeSlashes(start);
  }

  // Escaped text holds "/" only where the string had one, so each may become "\/".
  void escapeSlashes(size_t start) {
    // After the insertion the slash sits at i + 1, so the search goes on at i + 2; resuming
    // earlier would find the same slash again.
    for (size_t i = out_.find('/', start); i != std::string::npos; i = out_.find('/', i + 2)) {
      out_.insert(i, 1, '\\');
    }
  }

  std::string& out_;
  const JsonStyle& style_;
};

// 1-based position (as the parser reports them) of the first bracket that opens a level deeper
// than the limit, if any.
std::optional<size_t> tooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" doesn't end the string and brackets after it
        // still count as text.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 512, the 513th bracket open at once is the one reported.
      if (++depth > kMaxJsonDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

void setError(std::string* error, size_t byte, std::string_view what) {
  if (error) *error = "at byte " + std::to_string(byte) + ": " + std::string(what);
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> the
// part after the location.
std::string_view parseErrorDescription(std::string_view what) {
  const size_t column = what.find("column ");
  // Starting at "column " passes over colons earlier in the text. Without a colon to cut at, the
  // whole message is kept.
  const size_t colon = what.find(": ", column == std::string_view::npos ? 0 : column);
  return colon == std::string_view::npos ? what : what.substr(colon + 2);
}

// Null stands for both a value that isn't an object and a missing key. The pointer refers into the
// object, so it is valid only while the object is unchanged.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(std::string(key));
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::string dumpJson(const Json& value, const JsonStyle& style) {
  std::string out;
  try {
    Writer(out, style).value(value, 0);
  } catch (const std::exception&) {
    // Only allocation can fail here; an empty text tells the caller nothing was written.
    out.clear();
  }
  return out;
}

std::optional<Json> parseJson(std::string_view text, std::string* error) {
  // Refuses deep text before a value is built, which also bounds how far Writer recurses on parsed
  // values.
  if (const auto deep = tooDeep(text)) {
    setError(error, *deep, "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    setError(error, e.byte, parseErrorDescription(e.what()));
  } catch (const std::exception& e) {
    // Other exceptions carry no byte position, so 0 is reported.
    setError(error, 0, e.what());
  }
  return std::nullopt;
}

int jsonInt(const Json& object, std::string_view key, int fallback) {
  const Json* v = member(object, key);
  if (!v) return fallback;
  if (v->is_number_integer()) {
    // Signed and unsigned both land here; compare in the matching domain.
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      // Out-of-range numbers give the fallback instead of wrapping: 3000000000 doesn't become a
      // negative int.
      return std::in_range<int>(u) ? static_cast<int>(u) : fallback;
    }
    const auto i = v->get<std::int64_t>();
    return std::in_range<int>(i) ? static_cast<int>(i) : fallback;
  }
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // 2.0 counts as whole, 2.5 doesn't. Infinity equals its own trunc, so it needs the separate
    // test.
    const bool whole = std::isfinite(d) && std::trunc(d) == d;
    // The bounds are checked before the cast, since converting a double outside int's range is
    // undefined. Both limits are exact as doubles.
    if (whole && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) {
      return static_cast<int>(d);
    }
  }
  return fallback;
}

float jsonFloat(const Json& object, std::string_view key, float fallback) {
  const Json* v = member(object, key);
  if (!v || !v->is_number()) return fallback;
  const double d = v->get<double>();
  // 1e39 exceeds the largest float and gives the fallback; NaN does too, because its comparison is
  // false.
  return std::abs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : fallback;
}

std::string jsonString(const Json& object, std::string_view key, std::string_view fallback) {
  const Json* v = member(object, key);
  // Numbers aren't turned into text: 5 under the key gives the fallback.
  return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

bool jsonBool(const Json& object, std::string_view key, bool fallback) {
  const Json* v = member(object, key);
  // Only true and false count; 0 and 1 give the fallback.
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace engine
