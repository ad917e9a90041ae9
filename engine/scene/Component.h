#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct Contact;

// Behaviour attached to a scene object. Override the hooks the component needs; the world calls
// them in its frame order. Hooks that are not overridden cost nothing per frame.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  // Enabled, and its object and every ancestor active.
  bool isActiveAndEnabled() const { return enabledCalled_; }

  // Type name as registered with the component registry (empty when unregistered).
  const std::string& typeName() const;

  template <class T>
  T* getComponent() const;

  // Delayed calls by name. The named operation comes from the component registry, or is the
  // callable given. They keep running while the object is inactive and end with the component.
  void invoke(const std::string& name, float delay);
  void invoke(const std::string& name, float delay, std::function<void()> call);
  void invokeRepeating(const std::string& name, float delay, float rate);
  void invokeRepeating(const std::string& name, float delay, float rate,
                       std::function<void()> call);
  void cancelInvoke(const std::string& name);
  void cancelInvoke();
  bool isInvoking(const std::string& name) const;
  bool isInvoking() const;

  // Waiting routines. They run at once up to their first wait, and stop when stopped, when the
  // object becomes inactive or when the component is destroyed.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();

 protected:
  Component();
  // Copying a component copies the derived fields only; engine state stays with each instance.
  Component(const Component&) : Object() {}
  Component& operator=(const Component&) { return *this; }

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() { skipHook(kNoUpdate); }
  virtual void fixedUpdate() { skipHook(kNoFixedUpdate); }
  virtual void lateUpdate() { skipHook(kNoLateUpdate); }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationFocus(bool /*focused*/) { skipHook(kNoFocus); }
  virtual void onApplicationQuit() { skipHook(kNoQuit); }

 public:
  // Contact notifications from physics, delivered after the step to every component of the
  // shape's object and of its body's object.
  virtual void onTriggerEnter(const Contact&) {}
  virtual void onTriggerStay(const Contact&) {}
  virtual void onTriggerExit(const Contact&) {}
  virtual void onCollisionEnter(const Contact&) {}
  virtual void onCollisionStay(const Contact&) {}
  virtual void onCollisionExit(const Contact&) {}
  // The object's drawing entered or left the main camera's view.
  virtual void onBecameVisible() {}
  virtual void onBecameInvisible() {}

 private:
  friend class GameObject;
  friend class World;

  enum Flags : unsigned {
    kNoUpdate = 1,
    kNoFixedUpdate = 2,
    kNoLateUpdate = 4,
    kNoFocus = 8,
    kNoQuit = 16,
  };

  // A hook that is not overridden marks itself once, so the world skips it from then on.
  void skipHook(unsigned flag);

  GameObject* gameObject_ = nullptr;
  unsigned flags_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startPending_ = false;
  bool enabledCalled_ = false;
  bool destroyPending_ = false;
  int activeSlot_ = -1;
  int hookSlot_[3] = {-1, -1, -1};  // in the world's per-frame hook lists
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
template <class T>
T* Component::getComponent() const {
  return gameObject_->getComponent<T>();
}
}  // namespace engine
