/*
 * Owns the scene's objects and drives them through frames: it creates and clones trees, runs
 * component hooks in order and tears objects down. A component goes from enabling through a queued
 * start into the active and hook lists, which frame() works from. Hooks may change much of this
 * state in mid-walk, so lists are copied first, walked by index, or have entries blanked and
 * compacted later. Queued destructions and scene loads asked for during a frame wait until its
 * end, after updates, delayed calls, routines and drawing.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <iterator>

#include "engine/runtime/Time.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
World* g_current = nullptr;
}

World::World() : previous_(g_current) {
  g_current = this;
  Time::reset();
}

World::World(Storage) {}

World::~World() {
  // Everything goes, persistent or not; no hooks run for a world that is shutting down.
  routines_.clear();
  invokes_.clear();
  objects_.clear();
  if (g_current == this) g_current = previous_;
}

World* World::current() { return g_current; }

// ---------------------------------------------------------------- creation

GameObject* World::createObject(std::string name, Transform* parent, bool active) {
  auto go = std::make_shared<GameObject>(*this, std::move(name));
  GameObject* raw = go.get();
  // Taken before the push, so it equals the slot the object gets; releaseObject relies on this to
  // find it.
  raw->worldIndex_ = objects_.size();
  raw->activeSelf_ = active;
  objects_.push_back(std::move(go));
  if (parent != nullptr) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
  } else {
    roots_.push_back(&raw->transform_);
  }
  refreshActive(*raw);
  return raw;
}

void World::eraseRoot(Transform& t) {
  // A root is listed once; new roots are at the end, where the search starts.
  if (auto it = std::find(roots_.rbegin(), roots_.rend(), &t); it != roots_.rend()) {
    // A reverse iterator's base lies one past its element, hence the step: with roots A, B, C and
    // C found, it.base() is index 3 and next(it).base() is 2.
    roots_.erase(std::next(it).base());
  }
}

void World::rootsChanged(GameObject& go, bool wasRoot, bool isRoot) {
  Transform* t = &go.transform_;
  if (wasRoot && !isRoot) eraseRoot(*t);
  if (!wasRoot && isRoot) roots_.push_back(t);
}

// Copies one object and, recursively, its children. The top copy is made inactive, so children
// with activeSelf_ set are still inactive in the hierarchy and no hook runs. remap collects
// original-to-copy pairs and copies lists the new components, both for the second pass in
// copyTree.
GameObject* World::cloneTree(const GameObject& original, Transform* parent, ObjectRemap& remap,
                             std::vector<Component*>& copies) {
  GameObject* copy =
      createObject(original.name_, parent, parent == nullptr ? false : original.activeSelf_);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->transform_.localPosition_ = original.transform_.localPosition_;
  copy->transform_.localAngle_ = original.transform_.localAngle_;
  copy->transform_.localScale_ = original.transform_.localScale_;
  // The fields were written past the setters, so the change is reported by hand, once for all
  // three.
  copy->transform_.touched();
  remap[&original] = copy;
  for (const auto& c : original.components_) {
    if (c->isDestroyed()) continue;
    ComponentType* type = ComponentRegistry::instance().typeOf(*c);
    if (type == nullptr || !type->copy) {
      log::error("cannot copy a component of an unregistered type on \"" + original.name_ + "\"");
      continue;
    }
    std::shared_ptr<Component> cc = type->copy(*c);
    cc->enabled_ = c->enabled_;
    cc->gameObject_ = copy;
    copy->components_.push_back(cc);
    remap[c.get()] = cc.get();
    copies.push_back(cc.get());
  }
  for (const Transform* child : original.transform_.children_) {
    cloneTree(child->gameObject(), &copy->transform_, remap, copies);
  }
  return copy;
}

// Works in two passes: the tree is built first and references are redirected afterwards, since a
// component may refer to an object cloned later than itself.
GameObject* World::copyTree(const GameObject& original) {
  ObjectRemap remap;
  std::vector<Component*> copies;
  // The copy is built inactive so that no hook runs before every component of the tree exists.
  GameObject* copy = cloneTree(original, nullptr, remap, copies);
  for (Component* c : copies) {
    ComponentType* type = ComponentRegistry::instance().typeOf(*c);
    if (type != nullptr && type->remap) type->remap(*c, remap);
  }
  // Only the top object is renamed: "Crate" becomes "Crate(Clone)" while its children keep their
  // names.
  copy->name_ = original.name_ + "(Clone)";
  return copy;
}

GameObject* World::instantiate(const GameObject& original, Transform* parent,
                               bool worldPositionStays) {
  GameObject* copy = copyTree(original);
  if (parent != nullptr) {
    if (worldPositionStays) {
      copy->transform_.setParent(parent, true);
    } else {
      const Vec3 lp = copy->transform_.localPosition_;
      const float la = copy->transform_.localAngle_;
      const Vec3 ls = copy->transform_.localScale_;
      copy->transform_.setParent(parent, false);
      copy->transform_.localPosition_ = lp;
      copy->transform_.localAngle_ = la;
      copy->transform_.localScale_ = ls;
      copy->transform_.touched();
    }
  }
  // Last, so that awake() and onEnable() see the final parent and placement.
  copy->setActive(original.activeSelf_);
  return copy;
}

// position and angle are in world space, so the parent has to be set before they are applied; the
// other way round, parenting with local values kept would move the copy.
GameObject* World::instantiate(const GameObject& original, const Vec3& position, float angle,
                               Transform* parent) {
  GameObject* copy = copyTree(original);
  if (parent != nullptr) copy->transform_.setParent(parent, false);
  copy->transform_.setPosition(position);
  copy->transform_.setAngle(angle);
  copy->setActive(original.activeSelf_);
  return copy;
}

// ---------------------------------------------------------------- life cycle

void World::refreshActive(GameObject& go) {
  const Transform* p = go.transform_.parent_;
  const bool parentActive = p == nullptr || p->gameObject().activeInHierarchy_;
  // activeSelf_ alone is not enough: under an inactive parent the object stays off with
  // activeSelf_ true, until the parent's activation reaches it.
  const bool now = go.activeSelf_ && parentActive && !go.isDestroyed();
  if (now == go.activeInHierarchy_) return;
  if (now) {
    activateTree(go);
  } else {
    deactivateTree(go);
  }
}

// Works from parent to child, and an object's own components come before its children. The flag is
// set ahead of the hooks because awakeAndEnable tests it before enabling.
void World::activateTree(GameObject& go) {
  go.activeInHierarchy_ = true;
  const auto comps = go.components_;  // hooks may add components
  for (const auto& c : comps) {
    if (!go.activeInHierarchy_) return;  // a hook switched the object off again
    if (!c->isDestroyed()) awakeAndEnable(*c);
  }
  const auto children = go.transform_.children_;
  for (Transform* child : children) {
    GameObject& cg = child->gameObject();
    if (go.activeInHierarchy_ && cg.activeSelf_ && !cg.activeInHierarchy_) activateTree(cg);
  }
}

void World::deactivateTree(GameObject& go) {
  go.activeInHierarchy_ = false;
  const auto comps = go.components_;
  for (const auto& c : comps) {
    if (c->enabledCalled_) disableComponent(*c);
  }
  stopRoutinesOf(go);
  const auto children = go.transform_.children_;
  for (Transform* child : children) {
    GameObject& cg = child->gameObject();
    if (cg.activeInHierarchy_) deactivateTree(cg);
  }
}

// awake() runs once, even for a component with enabled_ false; onEnable() needs both the component
// and its object to be on.
void World::awakeAndEnable(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  if (c.enabled_ && !c.enabledCalled_ && c.gameObject_->activeInHierarchy_ && !c.isDestroyed()) {
    enableComponent(c);
  }
}

// A component that has not started is queued and gets its update hooks only after start(); one
// that has started rejoins the lists at once. startPending_ keeps it from being queued twice when
// it goes off and on before the start.
void World::enableComponent(Component& c) {
  c.enabledCalled_ = true;
  if (c.started_) {
    addActive(c);
  } else if (!c.startPending_) {
    c.startPending_ = true;
    pendingStart_.emplace_back(&c);
  }
  c.onEnable();
}

// Leaves a queued start in place; runPendingStarts drops it if the component is still off by then,
// and the next enabling queues it again.
void World::disableComponent(Component& c) {
  c.enabledCalled_ = false;
  removeActive(c);
  c.onDisable();
}

void World::componentAdded(Component& c) {
  if (c.gameObject_->activeInHierarchy_) awakeAndEnable(c);
}

void World::setComponentEnabled(Component& c, bool value) {
  if (c.enabled_ == value) return;
  c.enabled_ = value;
  if (!c.gameObject_->activeInHierarchy_ || c.isDestroyed()) return;
  if (value) {
    awakeAndEnable(c);
  } else if (c.enabledCalled_) {
    disableComponent(c);
  }
}

void World::addActive(Component& c) {
  if (c.activeSlot_ >= 0) return;
  c.activeSlot_ = static_cast<int>(active_.size());
  active_.push_back({&c, c.flags_});
  addToHooks(c);
}

void World::removeActive(Component& c) {
  if (c.activeSlot_ < 0) return;
  // The slot is blanked rather than erased, so the slot numbers of the other components stay valid
  // until compactActive.
  active_[static_cast<size_t>(c.activeSlot_)].component = nullptr;
  c.activeSlot_ = -1;
  ++activeHoles_;
  for (int h = 0; h < kHookCount; ++h) removeFromHook(c, static_cast<Hook>(h));
}

unsigned World::hookFlag(Hook hook) {
  // Indexed by Hook, so the order here has to follow the enumerators.
  static constexpr unsigned kFlags[] = {Component::kNoUpdate, Component::kNoFixedUpdate,
                                        Component::kNoLateUpdate};
  return kFlags[hook];
}

void World::addToHooks(Component& c) {
  for (int h = 0; h < kHookCount; ++h) {
    if ((c.flags_ & hookFlag(static_cast<Hook>(h))) != 0 || c.hookSlot_[h] >= 0) continue;
    c.hookSlot_[h] = static_cast<int>(hooks_[h].items.size());
    hooks_[h].items.push_back(&c);
  }
}

// Can be called while forHook walks the list: the blanked slot is skipped there and squeezed out
// when the pass ends.
void World::removeFromHook(Component& c, Hook hook) {
  int& slot = c.hookSlot_[hook];
  if (slot < 0) return;
  hooks_[hook].items[static_cast<size_t>(slot)] = nullptr;
  slot = -1;
  ++hooks_[hook].holes;
}

// Closes the gaps in order and renumbers: items A, null, C become A, C, and C's slot goes from 2
// to 1.
void World::compactHook(Hook hook) {
  HookList& list = hooks_[hook];
  if (list.holes == 0) return;
  size_t out = 0;
  for (Component* c : list.items) {
    if (c == nullptr) continue;
    c->hookSlot_[hook] = static_cast<int>(out);
    list.items[out++] = c;
  }
  list.items.resize(out);
  list.holes = 0;
}

// Takes the component out of the hooks its flags now exclude. It does not add it to any; that
// happens in addToHooks when it becomes active again.
void World::hookSkipped(Component& c) {
  if (c.activeSlot_ >= 0) active_[static_cast<size_t>(c.activeSlot_)].skip = c.flags_;
  for (int h = 0; h < kHookCount; ++h) {
    if ((c.flags_ & hookFlag(static_cast<Hook>(h))) != 0) removeFromHook(c, static_cast<Hook>(h));
  }
}

void World::compactActive() {
  if (activeHoles_ == 0) return;
  size_t out = 0;
  for (const ActiveEntry& e : active_) {
    if (e.component == nullptr) continue;
    e.component->activeSlot_ = static_cast<int>(out);
    active_[out++] = e;
  }
  active_.resize(out);
  activeHoles_ = 0;
}

void World::runPendingStarts() {
  // Starts may create objects whose starts run in the same pass.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (const Ref<Component>& r : batch) {
      Component* c = r.get();
      if (c == nullptr) continue;
      c->startPending_ = false;
      // If it was switched off since it was queued, it stays unstarted, and with startPending_
      // cleared a later enabling queues it again.
      if (c->started_ || !c->enabledCalled_) continue;
      c->started_ = true;
      c->start();
      // start() may switch the component off. If it went off and on again, enableComponent has
      // listed it already and addActive ignores the repeat.
      if (c->enabledCalled_ && !c->isDestroyed()) addActive(*c);
    }
  }
}

// ---------------------------------------------------------------- destruction

void World::destroy(GameObject* object, float delay) {
  if (object == nullptr || object->isDestroyed()) return;
  // Only undelayed requests are merged: after destroy(x, 5) a plain destroy(x) is still queued and
  // takes effect first, and the older entry then finds its target gone.
  if (delay <= 0 && object->destroyPending_) return;
  if (delay <= 0) object->destroyPending_ = true;
  destroys_.push_back({Ref<Object>(object), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void World::destroy(Component* component, float delay) {
  if (component == nullptr || component->isDestroyed()) return;
  if (delay <= 0 && component->destroyPending_) return;
  if (delay <= 0) component->destroyPending_ = true;
  destroys_.push_back({Ref<Object>(component), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void World::destroyImmediate(GameObject* object) {
  if (object != nullptr && !object->isDestroyed()) tearDown(*object);
  compactObjects();
}

void World::markPersistent(GameObject* object) {
  if (object == nullptr) return;
  // The mark goes on the root because clearScene looks only at roots.
  GameObject& root = object->transform_.root().gameObject();
  root.persistent_ = true;
}

void World::collectTree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* c : go.transform_.children_) collectTree(c->gameObject(), out);
}

// Order matters: onDisable() for the tree, then onDestroy() from parent to child, then unlinking,
// and the world's ownership last. Components that never awoke get no onDestroy().
void World::tearDown(GameObject& go) {
  std::vector<GameObject*> tree;
  collectTree(go, tree);
  std::vector<std::shared_ptr<GameObject>> keep;  // alive until every hook has run
  for (GameObject* o : tree)
    keep.push_back(std::static_pointer_cast<GameObject>(o->shared_from_this()));
  if (go.activeInHierarchy_) deactivateTree(go);
  for (GameObject* o : tree) {
    const auto comps = o->components_;
    for (const auto& c : comps) {
      if (c->isDestroyed()) continue;
      cancelInvokes(*c, nullptr);
      stopRoutinesOf(*c);
      if (c->awoken_) c->onDestroy();
      c->markDestroyed();
    }
    o->markDestroyed();
  }
  // Read before detaching, which would make any object look like a root.
  const bool wasRoot = go.transform_.parent_ == nullptr;
  go.transform_.detachFromParent();
  if (wasRoot) eraseRoot(go.transform_);
  for (GameObject* o : tree) releaseObject(*o);
}

void World::tearDown(Component& c) {
  // Holds the component while it is erased from its object's list, which may drop the last other
  // owner.
  auto keep = c.shared_from_this();
  if (c.enabledCalled_) disableComponent(c);
  cancelInvokes(c, nullptr);
  stopRoutinesOf(c);
  if (c.awoken_) c.onDestroy();
  c.markDestroyed();
  auto& list = c.gameObject_->components_;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const std::shared_ptr<Component>& p) { return p.get() == &c; }),
             list.end());
}

// Empties the slot without shifting the others, so their worldIndex_ stays right until
// compactObjects. The check guards against an index that no longer belongs to this object.
void World::releaseObject(GameObject& go) {
  const size_t i = go.worldIndex_;
  if (i < objects_.size() && objects_[i].get() == &go) {
    objects_[i].reset();
    ++objectHoles_;
  }
}

void World::compactObjects() {
  if (objectHoles_ == 0) return;
  size_t out = 0;
  for (auto& o : objects_) {
    if (!o) continue;
    o->worldIndex_ = out;
    objects_[out++] = std::move(o);
  }
  objects_.resize(out);
  objectHoles_ = 0;
}

void World::runDestructions(bool all) {
  const double now = Time::timeAsDouble();
  // Handlers may queue more destructions; those due now run in this pass too.
  for (size_t guard = 0; guard < 64; ++guard) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    // With now at 10, entries due at 9.5 and 10 go to due and one at 12 to later; all takes
    // everything.
    for (auto& d : destroys_) (all || d.due <= now ? due : later).push_back(std::move(d));
    destroys_.swap(later);
    if (due.empty()) break;
    for (const PendingDestroy& d : due) {
      Object* o = d.target.get();
      if (o == nullptr) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        tearDown(*go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        tearDown(*c);
      }
    }
  }
  compactObjects();
}

void World::clearScene() {
  std::vector<GameObject*> doomed;
  for (Transform* t : roots_) {
    if (!t->gameObject().persistent_) doomed.push_back(&t->gameObject());
  }
  // Held as references because tearing down one root can destroy another, and copied out because
  // tearDown edits roots_.
  std::vector<Ref<GameObject>> refs(doomed.begin(), doomed.end());
  for (const Ref<GameObject>& r : refs) {
    if (GameObject* go = r.get()) tearDown(*go);
  }
  // Pending destructions of objects that are gone now no longer matter.
  destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                 [](const PendingDestroy& d) { return !d.target; }),
                  destroys_.end());
  compactObjects();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneCleared();
}

// ---------------------------------------------------------------- scenes

void World::loadScene(const std::string& name) {
  if (inFrame_) {
    // Only the latest name is kept: of two loads asked for in one frame, the second wins.
    pendingScene_ = name;
    scenePending_ = true;
    return;
  }
  clearScene();
  // Set before the source runs, so it names the requested scene even when loading fails.
  activeScene_ = name;
  if (!sceneSource_) {
    log::error("no scene source to load \"" + name + "\"");
    return;
  }
  if (!sceneSource_(*this, name)) log::error("scene \"" + name + "\" could not be loaded");
}

void World::finishScene() {
  if (!scenePending_) return;
  scenePending_ = false;
  // With the flag still set, loadScene would just queue the name again.
  inFrame_ = false;
  loadScene(pendingScene_);
  inFrame_ = true;
}

// ---------------------------------------------------------------- frame

template <class F>
void World::forHook(Hook hook, F&& call) {
  // By index, up to the size at the start: components enabled in the pass wait for the next.
  const size_t n = hooks_[hook].items.size();
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = hooks_[hook].items[i]) call(*c);
  }
  // Only now, as compacting during the walk would shift components under the index.
  compactHook(hook);
}

void World::frame(float unscaledDelta) {
  World* outer = g_current;
  g_current = this;
  inFrame_ = true;
  Time::beginFrame(unscaledDelta);
  // By index: a system may be added while the systems run (one created on first use).
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame();
  runPendingStarts();
  if (!pendingFocus_.empty()) {
    std::vector<bool> focus;
    focus.swap(pendingFocus_);
    for (bool f : focus) sendFocus(f);
  }
  while (Time::fixedStepDue()) {
    Time::beginFixedStep();
    forHook(kFixedUpdateHook, [](Component& c) { c.fixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(Time::kFixedDeltaTime);
    Time::endFixedStep();
    runRoutines(RoutineWait::FixedStep);
  }
  forHook(kUpdateHook, [](Component& c) { c.update(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterUpdate();
  runInvokes();
  runRoutines(RoutineWait::Frames);
  forHook(kLateUpdateHook, [](Component& c) { c.lateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->draw();
  runRoutines(RoutineWait::EndOfFrame);
  // Queued destructions come after drawing and before a scene load, so a destroyed object exists
  // until the frame's end and the new scene starts with the old requests served.
  runDestructions(false);
  compactActive();
  finishScene();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame();
  inFrame_ = false;
  g_current = outer;
}

void World::sendFocus(bool focused) {
  std::vector<Ref<Component>> targets;
  for (const ActiveEntry& e : active_) {
    if (e.component != nullptr && (e.skip & Component::kNoFocus) == 0)
      targets.emplace_back(e.component);
  }
  for (const Ref<Component>& r : targets) {
    if (Component* c = r.get(); c != nullptr && c->isActiveAndEnabled())
      c->onApplicationFocus(focused);
  }
}

// Walks the objects instead of the active list, so it also reaches components that are enabled but
// have not started.
void World::sendQuit() {
  std::vector<Ref<Component>> targets;
  for (const auto& o : objects_) {
    if (!o || !o->activeInHierarchy_) continue;
    for (const auto& c : o->components_) {
      if (c->enabledCalled_ && (c->flags_ & Component::kNoQuit) == 0) targets.emplace_back(c.get());
    }
  }
  for (const Ref<Component>& r : targets) {
    if (Component* c = r.get()) c->onApplicationQuit();
  }
}

void World::addSystem(std::shared_ptr<WorldSystem> system) {
  systems_.push_back(std::move(system));
}

// ---------------------------------------------------------------- delayed calls

void World::addInvoke(Component& c, const std::string& name, float delay, float rate,
                      std::function<void()> call) {
  // A negative delay counts as zero, and a rate of zero or less means the call runs once.
  invokes_.push_back({Ref<Component>(&c), name, Time::timeAsDouble() + std::max(0.0f, delay), rate,
                      std::move(call), false});
}

void World::cancelInvokes(const Component& c, const std::string* name) {
  for (Invocation& inv : invokes_) {
    // Only marked: runInvokes may be holding indices into this vector, and it removes the entry
    // when it finishes.
    if (inv.owner.rawTarget() == &c && (name == nullptr || inv.name == *name)) inv.cancelled = true;
  }
}

bool World::hasInvoke(const Component& c, const std::string* name) const {
  for (const Invocation& inv : invokes_) {
    if (!inv.cancelled && inv.owner.rawTarget() == &c && inv.owner &&
        (name == nullptr || inv.name == *name)) {
      return true;
    }
  }
  return false;
}

void World::runInvokes() {
  const double now = Time::timeAsDouble();
  // Calls that fell due in this frame run by due time, ties in scheduling order; calls added
  // while running wait for the next frame.
  dueInvokes_.clear();
  for (size_t i = 0; i < invokes_.size(); ++i) {
    if (!invokes_[i].cancelled && invokes_[i].due <= now) dueInvokes_.push_back(i);
  }
  std::stable_sort(dueInvokes_.begin(), dueInvokes_.end(),
                   [this](size_t a, size_t b) { return invokes_[a].due < invokes_[b].due; });
  for (size_t i : dueInvokes_) {
    if (invokes_[i].cancelled) continue;
    if (!invokes_[i].owner) {
      invokes_[i].cancelled = true;
      continue;
    }
    std::function<void()> call = invokes_[i].call;  // the call may add invocations
    if (invokes_[i].rate > 0) {
      // Advanced from the due time, not from now, so the rhythm does not drift: due 2.0 with rate
      // 0.5 becomes 2.5 even when run at 2.1. An entry far behind runs once a frame until it has
      // caught up.
      invokes_[i].due += invokes_[i].rate;
    } else {
      // Marked before the call, so hasInvoke() no longer counts this entry while the call runs.
      invokes_[i].cancelled = true;
    }
    if (call) call();
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const Invocation& v) { return v.cancelled || !v.owner; }),
                 invokes_.end());
}

// ---------------------------------------------------------------- routines

RoutineHandle World::startRoutine(Component& c, Routine routine) {
  if (!routine.valid()) return {};
  if (!c.gameObject_->activeInHierarchy_ || c.isDestroyed()) {
    log::warning("routine not started: \"" + c.gameObject_->name_ + "\" is inactive");
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->owner = Ref<Component>(&c);
  s->leaf = routine.handle();
  routine.handle().promise().state = s.get();
  s->root = std::make_unique<Routine>(std::move(routine));
  // Listed before it first runs, so that switching off the owner from the routine's own body finds
  // and stops it.
  routines_.push_back(s);
  // Runs the body at once up to its first wait; a short routine may be finished before the handle
  // is returned.
  resume(s);
  return RoutineHandle(s);
}

void World::resume(const std::shared_ptr<RoutineState>& s) {
  if (s->done || s->stopped) return;
  // Reset before resuming; a routine that suspends without a new wait is never picked up by
  // runRoutines, which has no ready case for None.
  s->wait = RoutineWait::None;
  s->running = true;
  s->leaf.resume();
  s->running = false;
  if (s->stopped || s->done) {
    s->root.reset();  // destroys the whole chain of frames
    s->done = true;
  }
}

void World::stopRoutine(const std::shared_ptr<RoutineState>& s) {
  if (!s || s->done || s->stopped) return;
  s->stopped = true;
  // A routine that stops itself is torn down once it has suspended.
  if (!s->running) s->root.reset();
}

void World::stopRoutinesOf(const Component& c) {
  for (const auto& s : routines_) {
    if (s->owner.rawTarget() == &c) stopRoutine(s);
  }
}

void World::stopRoutinesOf(const GameObject& go) {
  for (const auto& s : routines_) {
    Component* owner = s->owner.rawTarget();
    if (owner != nullptr && !s->done && !s->stopped && owner->gameObject_ == &go) stopRoutine(s);
  }
}

void World::runRoutines(RoutineWait group) {
  const uint64_t frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  const double realNow = Time::unscaledTime();
  const uint64_t step = Time::fixedStepCount();
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<RoutineState> s = routines_[i];
    if (s->done || s->stopped || s->running) continue;
    if (!s->owner) {
      stopRoutine(s);
      continue;
    }
    bool ready = false;
    switch (s->wait) {
      case RoutineWait::FixedStep:
        ready = group == RoutineWait::FixedStep && step > s->waitStep;
        break;
      case RoutineWait::EndOfFrame:
        ready = group == RoutineWait::EndOfFrame;
        break;
      case RoutineWait::Frames:
        ready = group == RoutineWait::Frames && frame >= s->resumeFrame;
        break;
      case RoutineWait::Seconds:
        // At least one frame has to pass: a zero wait begun in frame 10 resumes in frame 11 at the
        // earliest, even though its time is already reached.
        ready = group == RoutineWait::Frames && frame > s->waitFrame && now >= s->resumeAt;
        break;
      case RoutineWait::RealSeconds:
        ready = group == RoutineWait::Frames && frame > s->waitFrame && realNow >= s->resumeAt;
        break;
      case RoutineWait::Until:
        ready =
            group == RoutineWait::Frames && frame > s->waitFrame && s->condition && s->condition();
        break;
      case RoutineWait::While:
        ready = group == RoutineWait::Frames && frame > s->waitFrame &&
                (!s->condition || !s->condition());
        break;
      case RoutineWait::None:
        break;
    }
    if (ready) resume(s);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::shared_ptr<RoutineState>& s) {
                                   return (s->done || s->stopped) && !s->running;
                                 }),
                  routines_.end());
}

}  // namespace engine

namespace engine {

GameObject* World::find(std::string_view nameOrPath) const {
  // "Canvas/StorePopup" splits into the root name "Canvas" and the rest, "StorePopup", for
  // Transform::find. Roots sharing the name are tried in turn until one has an active match.
  if (const size_t slash = nameOrPath.find('/'); slash != std::string_view::npos) {
    const std::string_view first = nameOrPath.substr(0, slash);
    for (Transform* root : roots_) {
      GameObject& go = root->gameObject();
      if (go.name() != first || !go.activeInHierarchy() || go.isDestroyed()) continue;
      Transform* t = root->find(nameOrPath.substr(slash + 1));
      if (t != nullptr && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  // A plain name is looked up at every depth, not just among roots; objects_ keeps creation order,
  // so the oldest active match wins.
  for (const auto& o : objects_) {
    if (o && !o->isDestroyed() && o->activeInHierarchy() && o->name() == nameOrPath) return o.get();
  }
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o && !o->isDestroyed() && o->activeInHierarchy() && o->tag() == tag) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (o && !o->isDestroyed() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  }
  return out;
}

// Includes inactive objects, unlike the searches above.
std::vector<GameObject*> World::allObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_) {
    if (o && !o->isDestroyed()) out.push_back(o.get());
  }
  return out;
}

}  // namespace engine
