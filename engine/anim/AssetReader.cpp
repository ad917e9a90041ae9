/*
 * Reads typed members out of JSON objects so that a bad value costs a fault and a fallback, not
 * the whole load. The getters look a key up through member() and convert or complain inside at(),
 * which extends the context's path, so a fault raised deeper still names its place. Faults gather
 * in the context for the reader's whole life, and finish(), called after the last read, logs them
 * together.
 */
#include "engine/anim/AssetReader.h"

#include <algorithm>

#include "engine/util/Log.h"

namespace engine {

// Null counts as missing, so "speed": null gives the default without a fault. The pointer leads
// into the document and is good only while that lives unchanged.
const Json* AssetReader::member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

void AssetReader::wrongKind(const Json& value, std::string_view expected) {
  fail("expected " + std::string(expected) + ", found " + value.type_name());
}

std::optional<float> AssetReader::numberValue(const Json& value) {
  if (!value.is_number()) {
    wrongKind(value, "a number");
    return std::nullopt;
  }
  const double d = value.get<double>();
  // The test is negated so that NaN, for which both comparisons are false, is refused too. The
  // limit lies just under the largest float, about 3.4e38, so the cast below cannot overflow.
  if (!(d >= -3.0e38 && d <= 3.0e38)) {
    fail("number out of range");
    return std::nullopt;
  }
  return static_cast<float>(d);
}

float AssetReader::number(const Json& object, std::string_view key, float fallback) {
  const Json* v = member(object, key);
  if (v == nullptr) return fallback;
  std::optional<float> out;
  at(key, [&] { out = numberValue(*v); });
  return out.value_or(fallback);
}

int AssetReader::integer(const Json& object, std::string_view key, int fallback) {
  const Json* v = member(object, key);
  if (v == nullptr) return fallback;
  // Only integer JSON numbers in int's range pass: 2147483647 is taken, while 2147483648 and 3.0
  // are reported and give the fallback.
  if (v->is_number_integer() && v->get<long long>() >= -(1LL << 31) &&
      v->get<long long>() < (1LL << 31)) {
    return v->get<int>();
  }
  at(key, [&] { wrongKind(*v, "an integer"); });
  return fallback;
}

bool AssetReader::flag(const Json& object, std::string_view key, bool fallback) {
  const Json* v = member(object, key);
  if (v == nullptr) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  at(key, [&] { wrongKind(*v, "true or false"); });
  return fallback;
}

std::string AssetReader::text(const Json& object, std::string_view key, std::string fallback) {
  const Json* v = member(object, key);
  if (v == nullptr) return fallback;
  if (v->is_string()) return v->get<std::string>();
  at(key, [&] { wrongKind(*v, "a text"); });
  return fallback;
}

std::optional<Color> AssetReader::colorValue(const Json& value) {
  if (value.is_string()) {
    if (auto c = Color::fromHex(value.get_ref<const std::string&>())) return *c;
    fail("bad colour \"" + value.get<std::string>() + "\"");
    return std::nullopt;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Alpha starts at 1, so a three-element colour is opaque: [1, 0, 0] gives (1, 0, 0, 1).
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
      std::optional<float> f;
      context_.atIndex(i, [&] { f = numberValue(value[i]); });
      // One bad component voids the colour, so callers never see a mix of read and preset values.
      if (!f) return std::nullopt;
      c[i] = *f;
    }
    return Color(c[0], c[1], c[2], c[3]);
  }
  wrongKind(value, "a colour");
  return std::nullopt;
}

Color AssetReader::color(const Json& object, std::string_view key, Color fallback) {
  const Json* v = member(object, key);
  if (v == nullptr) return fallback;
  std::optional<Color> out;
  at(key, [&] { out = colorValue(*v); });
  return out.value_or(fallback);
}

Vec2 AssetReader::range(const Json& object, std::string_view key, Vec2 fallback) {
  const Json* v = member(object, key);
  if (v == nullptr) return fallback;
  std::optional<Vec2> out;
  at(key, [&] {
    if (v->is_number()) {
      // A single number is a range without spread: 5 gives (5, 5).
      if (auto f = numberValue(*v)) out = Vec2(*f, *f);
    } else if (v->is_array() && v->size() == 2) {
      std::optional<float> a, b;
      // Both ends are read before either is tested, so two bad ends give two faults. One bad end
      // is enough to return the whole fallback.
      context_.atIndex(0, [&] { a = numberValue((*v)[0]); });
      context_.atIndex(1, [&] { b = numberValue((*v)[1]); });
      if (a && b) out = Vec2(*a, *b);
    } else {
      wrongKind(*v, "a number or [min, max]");
    }
  });
  return out.value_or(fallback);
}

Vec3 AssetReader::vector(const Json& object, std::string_view key, Vec3 fallback) {
  const Json* v = member(object, key);
  if (v == nullptr) return fallback;
  std::optional<Vec3> out;
  at(key, [&] {
    if (!v->is_array() || v->size() < 2 || v->size() > 3) {
      wrongKind(*v, "[x, y] or [x, y, z]");
      return;
    }
    // Only z comes from the fallback, for the two-element form: [4, 5] with a fallback z of 9
    // gives (4, 5, 9).
    float c[3] = {0, 0, fallback.z};
    for (size_t i = 0; i < v->size(); ++i) {
      std::optional<float> f;
      context_.atIndex(i, [&] { f = numberValue((*v)[i]); });
      if (!f) return;
      c[i] = *f;
    }
    out = Vec3(c[0], c[1], c[2]);
  });
  return out.value_or(fallback);
}

void AssetReader::checkKeys(const Json& object, std::initializer_list<std::string_view> known) {
  checkKeys(object, std::vector<std::string_view>(known));
}

void AssetReader::checkKeys(const Json& object, const std::vector<std::string_view>& known) {
  // A value that is not an object is passed over without a fault; reporting its kind is left to
  // the caller.
  if (!object.is_object()) return;
  for (const auto& [key, value] : object.items()) {
    if (key == "kind" || std::find(known.begin(), known.end(), key) != known.end()) continue;
    at(key, [&] { fail("unknown key"); });
  }
}

bool AssetReader::finish() {
  if (context_.ok()) return true;
  log::error(file_ + ": " + context_.errors());
  return false;
}

}  // namespace engine
