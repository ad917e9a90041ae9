/*
 * Ties a transform and a list of components to one world. The searches test components by dynamic
 * type and skip destroyed ones that are still in the list. Searches down the tree share
 * forEachInTree, which follows the transforms' child links, while the search upwards follows their
 * parent links. The private state is open to World, Transform and Component, which keep it in step
 * with the hierarchy.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class World;

// A scene object: name, tag, layer, active flag, transform and components.
class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);
  // Counts the layer changes of all objects, so that who copies layers knows when to look again.
  static uint64_t layerChanges();

  bool activeSelf() const { return activeSelf_; }
  // Starts false and is not changed by setActive() directly; that call only sets the object's own
  // flag and asks the world to refresh.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Survives scene changes (only root objects can be persistent; a child goes with its root).
  bool persistent() const { return persistent_; }

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  // Adds an already constructed component (used by loaders and copies).
  Component* addComponent(std::shared_ptr<Component> component);

  // Returns the first match in the order of adding. T may also be a base class or an interface,
  // since the test is a dynamic_cast.
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !isGone(*c)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !isGone(*c)) out.push_back(t);
    }
    return out;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Adding a component can reallocate this vector, so do not keep iterators or element references
  // across code that may add one.
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  static bool isGone(const Component& c);
  void attach(std::shared_ptr<Component> c);
  void hierarchyActiveMayHaveChanged();
  template <class F>
  void forEachInTree(bool includeInactive, F&& f) const;

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool persistent_ = false;
  bool destroyPending_ = false;
  size_t worldIndex_ = 0;
  // Declared before the components, so it is destroyed after them and their destructors can still
  // use it.
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class F>
void GameObject::forEachInTree(bool includeInactive, F&& f) const {
  // An inactive object hides its whole subtree, not just itself.
  if (!includeInactive && !activeInHierarchy_) return;
  // Returning true stops the descent below this object only; the caller's loop still goes on to
  // its siblings.
  if (f(*this)) return;
  for (const Transform* c : transform_.children())
    c->gameObject().forEachInTree(includeInactive, f);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  forEachInTree(includeInactive, [&](const GameObject& go) {
    // Siblings are still visited after a match, so this check keeps the first result from being
    // overwritten.
    if (found == nullptr) found = go.getComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  forEachInTree(includeInactive, [&](const GameObject& go) {
    for (T* t : go.getComponents<T>()) out.push_back(t);
    return false;
  });
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  // Starts at this object itself and ignores the active flags.
  for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
    if (T* c = t->gameObject().getComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
