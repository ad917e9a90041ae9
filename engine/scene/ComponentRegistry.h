/*
 * Builds the run-time description of a C++ component type at compile time. add<T>() takes a record
 * from the registry and fills in the make, copy and re-target functions that T supports, then
 * returns a builder whose op() calls wrap methods of T as type-erased operations. Copying a tree
 * uses the same record: the copies are made first, then remap walks each copy's fields() and swaps
 * references to originals for references to their copies. The registration macro runs all this
 * during static initialization.
 */
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/CallArg.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

// Originals of an instantiated tree mapped to their copies.
using ObjectRemap = std::unordered_map<const Object*, Object*>;

// A reference to something outside the copied tree has no entry in the map and keeps its target,
// as does a reference that is empty or whose target is destroyed. The downcast relies on the copy
// having the same type as its original.
template <class T>
void remapRefs(Ref<T>& ref, const ObjectRemap& remap) {
  T* target = ref.get();
  if (target == nullptr) return;
  auto it = remap.find(static_cast<const Object*>(target));
  if (it != remap.end()) ref = Ref<T>(static_cast<T*>(it->second));
}
template <class T>
void remapRefs(std::vector<T>& list, const ObjectRemap& remap);
template <class T, size_t N>
void remapRefs(std::array<T, N>& list, const ObjectRemap& remap);

namespace detail {
// Tells whether remapRefs accepts a T. It is true for any vector or array, even one of plain
// numbers, because those overloads are unconstrained; remapEach then decides by element type.
template <class T, class = void>
struct HasRemap : std::false_type {};
template <class T>
struct HasRemap<
    T, std::void_t<decltype(remapRefs(std::declval<T&>(), std::declval<const ObjectRemap&>()))>>
    : std::true_type {};
// Detects a fields() member by trying to call it with a NullVisitor, which accepts a value of any
// type and does nothing.
template <class T, class = void>
struct HasFields : std::false_type {};
struct NullVisitor {
  template <class V>
  void operator()(const char*, V&) {}
};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().fields(std::declval<NullVisitor&>()))>>
    : std::true_type {};

// Re-targets every reference a record or component declares in fields().
struct RemapVisitor {
  const ObjectRemap& remap;
  template <class V>
  void operator()(const char*, V& value) {
    // References and lists are handled directly, nested records are entered with this same
    // visitor, and a value of another type is passed over.
    if constexpr (HasRemap<V>::value) {
      remapRefs(value, remap);
    } else if constexpr (HasFields<V>::value) {
      value.fields(*this);
    }
  }
};
}  // namespace detail

namespace detail {
template <class List>
void remapEach(List& list, const ObjectRemap& remap) {
  using T = typename List::value_type;
  // Lists of plain values (std::vector<bool> among them) hold nothing to re-target.
  if constexpr (HasRemap<T>::value) {
    // Goes through the overloads again, so a vector of vectors of references is followed down to
    // the innermost level.
    for (T& item : list) remapRefs(item, remap);
  } else if constexpr (HasFields<T>::value) {
    RemapVisitor v{remap};
    for (T& item : list) item.fields(v);
  }
}
}  // namespace detail

template <class T>
void remapRefs(std::vector<T>& list, const ObjectRemap& remap) {
  detail::remapEach(list, remap);
}
template <class T, size_t N>
void remapRefs(std::array<T, N>& list, const ObjectRemap& remap) {
  detail::remapEach(list, remap);
}

using Operation = std::function<void(Component&, const CallArg&)>;

// What the engine knows of a component type: its name, how to make and copy one, and the operations
// that content and delayed calls may invoke by name. Loading and dumping of fields are added by the
// content layer through `extensions`.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  // Stays empty when the type has no default constructor. copy and remap are likewise empty for
  // types that cannot be copied or have no fields(), so test them before calling: an empty
  // std::function throws.
  std::function<std::shared_ptr<Component>()> create;
  std::function<std::shared_ptr<Component>(const Component&)> copy;
  std::function<void(Component&, const ObjectRemap&)> remap;
  // The transparent comparator lets a string_view be looked up without building a std::string.
  std::map<std::string, Operation, std::less<>> operations;
  std::unordered_map<std::string, std::shared_ptr<void>> extensions;

  const Operation* operation(std::string_view opName) const;
};

template <class T>
class ComponentTypeBuilder;

// Field loading and dumping for types that declare fields(), defined by the content layer
// (engine/content/FieldCodec.h, included at the end of this header).
template <class T>
void attachFieldCodec(ComponentType& type);

class ComponentRegistry {
 public:
  static ComponentRegistry& instance();

  template <class T>
  ComponentTypeBuilder<T> add(std::string name);

  ComponentType* find(std::string_view name);
  ComponentType* find(const std::type_info& type);
  // Looks up the dynamic type exactly: an object of an unregistered subclass gives null, even when
  // its base is registered.
  ComponentType* typeOf(const Component& c) { return find(typeid(c)); }
  std::vector<const ComponentType*> all() const;

 private:
  ComponentType& insert(std::string name, std::type_index type);
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

// Writes straight into the registry's record, so each op() takes effect at once. Adding an
// operation under a name already in use replaces the earlier one.
template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& t) : type_(t) {}
  ComponentType& type() { return type_; }

  ComponentTypeBuilder& op(std::string name, void (T::*m)()) {
    // The cast is unchecked, so the operation must be called only with a component that really is
    // a T.
    type_.operations[std::move(name)] = [m](Component& c, const CallArg&) {
      (static_cast<T&>(c).*m)();
    };
    return *this;
  }
  template <class A>
  ComponentTypeBuilder& op(std::string name, void (T::*m)(A)) {
    using Arg = std::remove_cvref_t<A>;
    // The argument is converted to the parameter type without const and reference, so a method
    // taking const std::string& receives a temporary string that lives until the call ends.
    type_.operations[std::move(name)] = [m](Component& c, const CallArg& arg) {
      (static_cast<T&>(c).*m)(convert<Arg>(arg));
    };
    return *this;
  }
  ComponentTypeBuilder& op(std::string name, Operation fn) {
    type_.operations[std::move(name)] = std::move(fn);
    return *this;
  }

 private:
  // An argument of an unsuitable kind becomes a default value instead of an error. For an int
  // parameter, 2.7f arrives as 2, true as 1 and a string as 0.
  template <class Arg>
  static Arg convert(const CallArg& a) {
    // Tested before the integral branch because bool is an integral type too. Here a float is not
    // accepted and reads as false.
    if constexpr (std::is_same_v<Arg, bool>) {
      if (auto* v = std::get_if<bool>(&a)) return *v;
      if (auto* i = std::get_if<int>(&a)) return *i != 0;
      return false;
    } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
      if (auto* v = std::get_if<int>(&a)) return static_cast<Arg>(*v);
      if (auto* f = std::get_if<float>(&a)) return static_cast<Arg>(*f);
      if (auto* b = std::get_if<bool>(&a)) return static_cast<Arg>(*b ? 1 : 0);
      return Arg{};
    } else if constexpr (std::is_floating_point_v<Arg>) {
      if (auto* v = std::get_if<float>(&a)) return static_cast<Arg>(*v);
      if (auto* i = std::get_if<int>(&a)) return static_cast<Arg>(*i);
      return Arg{};
    } else if constexpr (std::is_same_v<Arg, std::string>) {
      if (auto* v = std::get_if<std::string>(&a)) return *v;
      return std::string();
    } else if constexpr (std::is_pointer_v<Arg>) {
      if (auto* r = std::get_if<Ref<Object>>(&a)) {
        // Gives null when the target is gone as well as when it is of another type, so methods
        // with pointer parameters must expect null.
        return dynamic_cast<Arg>(r->get());
      }
      return nullptr;
    } else {
      // The condition depends on Arg, so it fails the build only when an operation with an
      // unsupported parameter type is registered.
      static_assert(sizeof(Arg) == 0, "unsupported operation argument");
    }
  }

  ComponentType& type_;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::add(std::string name) {
  ComponentType& t = insert(std::move(name), typeid(T));
  if constexpr (std::is_default_constructible_v<T>) {
    t.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
  }
  if constexpr (std::is_copy_constructible_v<T>) {
    // The source must be a T, which holds when the record was found through the component's own
    // dynamic type.
    t.copy = [](const Component& from) {
      return std::static_pointer_cast<Component>(std::make_shared<T>(static_cast<const T&>(from)));
    };
  }
  if constexpr (detail::HasFields<T>::value) {
    t.remap = [](Component& c, const ObjectRemap& remap) {
      detail::RemapVisitor v{remap};
      static_cast<T&>(c).fields(v);
    };
    attachFieldCodec<T>(t);
  }
  return ComponentTypeBuilder<T>(t);
}

}  // namespace engine

// Registers a component type at start-up. Libraries are linked whole, so every registration runs.
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// The macro ends in a function header, so the braces written after it become the body of
// registerOps_, with the builder available as b. The forward declaration lets the static
// initializer call that body before it is defined. The line number keeps names apart, so two
// registrations cannot share a line.
#define ENGINE_REGISTER_COMPONENT(T, NAME)                                                  \
  static void ENGINE_CONCAT(registerOps_, __LINE__)(::engine::ComponentTypeBuilder<T> & b); \
  static const bool ENGINE_CONCAT(registered_, __LINE__) = [] {                             \
    auto b = ::engine::ComponentRegistry::instance().add<T>(NAME);                          \
    ENGINE_CONCAT(registerOps_, __LINE__)(b);                                               \
    return true;                                                                            \
  }();                                                                                      \
  static void ENGINE_CONCAT(registerOps_,                                                   \
                            __LINE__)([[maybe_unused]] ::engine::ComponentTypeBuilder<T> & b)

#include "engine/content/FieldCodec.h"
