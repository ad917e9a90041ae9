#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

// A safe weak handle to a scene object or component. Once the target is destroyed the handle reads
// as none; it never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT: a null handle converts implicitly, like a pointer.
  Ref(T* target) { assign(target); }  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT
    assign(other.get());
  }

  T* get() const {
    if (raw_ == nullptr || owner_.expired()) return nullptr;
    const Object* obj = objectOf(raw_);
    return obj->isDestroyed() ? nullptr : raw_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  // Same target, also when both are gone (a handle that pointed at something stays distinct from
  // none).
  bool sameTarget(const Ref& other) const { return raw_ == other.raw_; }
  T* rawTarget() const { return raw_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  static const Object* objectOf(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<const Object*>(p);
    } else {
      return dynamic_cast<const Object*>(p);
    }
  }
  void assign(T* target) {
    raw_ = target;
    if (target == nullptr) return;
    const Object* obj = objectOf(target);
    if (obj == nullptr) {
      raw_ = nullptr;
      return;
    }
    owner_ = const_cast<Object*>(obj)->weak_from_this();
  }

  std::weak_ptr<Object> owner_;
  T* raw_ = nullptr;
};

}  // namespace engine
