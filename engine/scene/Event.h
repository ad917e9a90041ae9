#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

// A multicast event. Listeners are called in subscription order; a listener subscribed twice is
// called twice; unsubscribing removes the most recently added equal listener. A raise calls the
// list as it was when the raise began, so changes made by listeners apply from the next raise.
// Listeners whose owner object is destroyed are skipped.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  template <class C>
  void add(C* owner, void (C::*method)(Args...)) {
    change([&](List& l) {
      l.push_back(Listener{ownerOf(owner), rawOwner(owner), rawOwner(owner) != nullptr,
                           keyOf(owner, method),
                           [owner, method](Args... a) { (owner->*method)(a...); }});
    });
  }
  template <class C>
  void remove(C* owner, void (C::*method)(Args...)) {
    removeKey(keyOf(owner, method));
  }
  // A listener with an explicit identity, for callables that are not bound methods.
  void add(const Object* owner, const void* identity, Callback fn) {
    change([&](List& l) {
      l.push_back(Listener{ownerOf(owner), rawOwner(owner), rawOwner(owner) != nullptr,
                           keyOf(identity), std::move(fn)});
    });
  }
  void remove(const void* identity) { removeKey(keyOf(identity)); }

  void raise(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const Listener& l : *snapshot) {
      // expired() is a plain load; the owner's memory lives while the weak count says so.
      if (l.hasOwner && (l.owner.expired() || l.ownerRaw->isDestroyed())) continue;
      l.fn(args...);
    }
  }
  void operator()(Args... args) const { raise(args...); }

  size_t count() const { return list_ ? list_->size() : 0; }
  bool empty() const { return count() == 0; }
  void clear() { list_.reset(); }

 private:
  struct Key {
    const void* target = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, 32> bytes{};
    bool operator==(const Key& o) const {
      return target == o.target && type == o.type && bytes == o.bytes;
    }
  };
  struct Listener {
    std::weak_ptr<const Object> owner;
    const Object* ownerRaw;
    bool hasOwner;
    Key key;
    Callback fn;
  };
  using List = std::vector<Listener>;

  template <class C>
  static std::weak_ptr<const Object> ownerOf(C* owner) {
    if constexpr (std::is_base_of_v<Object, C>) {
      if (owner != nullptr) return static_cast<const Object*>(owner)->weak_from_this();
    }
    return {};
  }
  template <class C>
  static const Object* rawOwner(C* owner) {
    if constexpr (std::is_base_of_v<Object, C>) return owner;
    return nullptr;
  }
  template <class C, class M>
  static Key keyOf(C* owner, M method) {
    static_assert(sizeof(M) <= 32);
    Key k{owner, typeid(M), {}};
    std::memcpy(k.bytes.data(), &method, sizeof(M));
    return k;
  }
  static Key keyOf(const void* identity) { return Key{identity, typeid(void), {}}; }

  template <class F>
  void change(F&& f) {
    // Copy on write: a raise in progress keeps the list it read.
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    f(*next);
    list_ = std::move(next);
  }
  void removeKey(const Key& k) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].key == k) {
        change([&](List& l) { l.erase(l.begin() + static_cast<std::ptrdiff_t>(i)); });
        return;
      }
    }
  }

  std::shared_ptr<const List> list_;
};

}  // namespace engine
