#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

// Owns every scene object and runs the frame: life cycle, physics steps, updates, delayed calls,
// routines, drawing and deferred destruction, in that order.
class World {
 public:
  World();
  // A world that only holds objects (loaded templates): it does not become the current world,
  // leaves the clock alone and is never run.
  struct Storage {};
  explicit World(Storage);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that runs now.
  static World* current();

  GameObject* createObject(std::string name, Transform* parent = nullptr, bool active = true);
  // Copies a tree with its components; the copy is named after the original + "(Clone)" and
  // references that pointed inside the original now point inside the copy.
  GameObject* instantiate(const GameObject& original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
  GameObject* instantiate(const GameObject& original, const Vec3& position, float angle,
                          Transform* parent = nullptr);

  // Deferred to the end of the frame, or to the end of the frame in which the delay ran out.
  void destroy(GameObject* object, float delay = 0);
  void destroy(Component* component, float delay = 0);
  void destroyImmediate(GameObject* object);
  void markPersistent(GameObject* object);

  GameObject* find(std::string_view nameOrPath) const;  // active objects only
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  std::vector<GameObject*> allObjects() const;
  size_t objectCount() const { return objects_.size(); }
  std::vector<Transform*>& rootTransforms() { return roots_; }

  // Scenes: a source builds a named scene into the world (the content layer provides one).
  using SceneSource = std::function<bool(World&, const std::string& name)>;
  void setSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
  // Inside a frame the change happens at its end; outside, at once.
  void loadScene(const std::string& name);
  void reloadScene() { loadScene(activeScene_); }
  const std::string& activeScene() const { return activeScene_; }
  // Destroys every object that is not persistent, at once.
  void clearScene();

  // One frame of the given real duration.
  void frame(float unscaledDelta);
  bool inFrame() const { return inFrame_; }
  // Focus changes reach the components after the pending first-active calls of the next frame.
  void queueFocus(bool focused) { pendingFocus_.push_back(focused); }
  void sendFocus(bool focused);
  void sendQuit();

  void addSystem(std::shared_ptr<WorldSystem> system);
  template <class T>
  T* system() const {
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  struct Invocation {
    Ref<Component> owner;
    std::string name;
    double due = 0;
    float rate = -1;
    std::function<void()> call;
    bool cancelled = false;
  };
  struct PendingDestroy {
    Ref<Object> target;
    double due = 0;
  };

  // life cycle
  void refreshActive(GameObject& go);
  void activateTree(GameObject& go);
  void deactivateTree(GameObject& go);
  void awakeAndEnable(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void componentAdded(Component& c);
  void setComponentEnabled(Component& c, bool value);
  void addActive(Component& c);
  void removeActive(Component& c);
  void compactActive();
  void hookSkipped(Component& c);
  void runPendingStarts();
  void rootsChanged(GameObject& go, bool wasRoot, bool isRoot);
  void eraseRoot(Transform& t);

  // destruction
  void tearDown(GameObject& go);
  void tearDown(Component& c);
  void collectTree(GameObject& go, std::vector<GameObject*>& out);
  void releaseObject(GameObject& go);
  void runDestructions(bool all);
  void compactObjects();
  size_t objectHoles_ = 0;

  // passes
  // The per-frame hooks: each list holds the started, active and enabled components that have the
  // hook (one whose base hook ran once is taken out), so that a pass visits no component that
  // does nothing in it.
  enum Hook { kUpdateHook, kFixedUpdateHook, kLateUpdateHook, kHookCount };
  struct HookList {
    std::vector<Component*> items;
    size_t holes = 0;
  };
  template <class F>
  void forHook(Hook hook, F&& call);
  static unsigned hookFlag(Hook hook);
  void addToHooks(Component& c);
  void removeFromHook(Component& c, Hook hook);
  void compactHook(Hook hook);
  void runInvokes();
  void runRoutines(RoutineWait kindGroup);
  void resume(const std::shared_ptr<RoutineState>& s);
  void finishScene();

  // delayed calls and routines, reached through Component
  void addInvoke(Component& c, const std::string& name, float delay, float rate,
                 std::function<void()> call);
  void cancelInvokes(const Component& c, const std::string* name);
  bool hasInvoke(const Component& c, const std::string* name) const;
  RoutineHandle startRoutine(Component& c, Routine routine);
  void stopRoutine(const std::shared_ptr<RoutineState>& s);
  void stopRoutinesOf(const Component& c);
  void stopRoutinesOf(const GameObject& go);

  GameObject* copyTree(const GameObject& original);
  GameObject* cloneTree(const GameObject& original, Transform* parent, ObjectRemap& remap,
                        std::vector<Component*>& copies);

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  // Started, active and enabled components, with their skipped hooks beside them so that a pass
  // reads one contiguous list.
  struct ActiveEntry {
    Component* component;
    unsigned skip;
  };
  std::vector<ActiveEntry> active_;
  size_t activeHoles_ = 0;
  HookList hooks_[kHookCount];
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Invocation> invokes_;
  std::vector<size_t> dueInvokes_;  // kept between frames to spare the allocation
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<PendingDestroy> destroys_;
  std::vector<std::shared_ptr<WorldSystem>> systems_;
  std::vector<bool> pendingFocus_;
  SceneSource sceneSource_;
  std::string activeScene_;
  std::string pendingScene_;
  bool scenePending_ = false;
  bool inFrame_ = false;
  World* previous_ = nullptr;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (!o || o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (T* c = o->getComponent<T>()) {
      if (includeInactive || static_cast<Component*>(c)->isActiveAndEnabled()) return c;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!o || o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
    for (T* c : o->getComponents<T>()) {
      if (includeInactive || static_cast<Component*>(c)->isActiveAndEnabled()) out.push_back(c);
    }
  }
  return out;
}

}  // namespace engine
