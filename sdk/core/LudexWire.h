#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/content/EnumNames.h"
#include "engine/json/JsonRecord.h"
#include "engine/util/Text.h"
#include "ludex/EventData.h"
#include "sdk/core/RequestEvent.h"

namespace ludex::wire {

// Helpers shared by the SDK's concerns for writing bodies and reading answers.
inline std::string text(const std::optional<int32_t>& n) { return n ? std::to_string(*n) : ""; }

// The answer read as the record; none when it is missing, not an object, or has members of the
// wrong kind.
template <class T>
std::optional<T> readContents(const RequestEvent& event) {
  if (!event.response) return std::nullopt;
  T contents;
  if (!engine::fromJson(*event.response, contents)) return std::nullopt;
  return contents;
}

template <class T>
std::string compact(const T& record) {
  return engine::dumpJson(engine::toJson(record));
}

inline EventData typed(const char* type) {
  EventData data;
  data.set("type", type);
  return data;
}

// A whole number from an answer or a file as text; values no integer holds are written as they are.
inline std::string wholeText(double value) {
  if (std::isfinite(value) && std::abs(value) < 9e18) {
    return std::to_string(static_cast<int64_t>(value));
  }
  return engine::text::doubleToText(value);
}

template <class E>
std::string nameOf(E value) {
  const auto names = engine::EnumNames<E>::names();
  const auto n = static_cast<size_t>(value);
  return n < names.size() ? std::string(names[n]) : std::to_string(n);
}

// A device key as logs show it: enough to tell keys apart, too little to use one.
inline std::string masked(const std::string& key) {
  if (key.size() <= 4) return std::string(key.size(), '*');
  return key.substr(0, 4) + std::string(key.size() - 4, '*');
}

}  // namespace ludex::wire
