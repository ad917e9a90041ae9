#pragma once

#include <span>
#include <string_view>

namespace engine {

// Authored names of an enumeration's values, indexed by value. Content may give an enumerated
// field either by name or by number.
template <class E>
struct EnumNames {
  static std::span<const std::string_view> names() { return {}; }
};

// The authored name of a value, or "?" for a value without one.
template <class E>
std::string_view enumName(E value) {
  const auto names = EnumNames<E>::names();
  const auto index = static_cast<size_t>(value);
  return index < names.size() ? names[index] : std::string_view("?");
}

}  // namespace engine

#define ENGINE_ENUM_NAMES(E, ...)                                 \
  template <>                                                     \
  struct engine::EnumNames<E> {                                   \
    static std::span<const std::string_view> names() {            \
      static constexpr std::string_view kNames[] = {__VA_ARGS__}; \
      return kNames;                                              \
    }                                                             \
  }
