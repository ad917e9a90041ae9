/*
 * Gives components their access to the scene object and the world that own them. Enabling, delayed
 * calls and routines are all passed on to the World, which keeps their state. Calls given only by
 * name are first resolved through the ComponentRegistry.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Log.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

// gameObject_ starts as null, so these accessors cannot be used in a component's constructor.
Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::name() const { return gameObject_->name(); }

// Reached from the base versions of the per-frame, focus and quit hooks. An override must not call
// its base version, or it marks itself as not overridden.
void Component::skipHook(unsigned flag) {
  flags_ |= flag;
  world().hookSkipped(*this);
}

void Component::setEnabled(bool value) { world().setComponentEnabled(*this, value); }

const std::string& Component::typeName() const {
  // Static, so the returned reference stays valid for unregistered types.
  static const std::string none;
  const ComponentType* t = ComponentRegistry::instance().find(typeid(*this));
  return t == nullptr ? none : t->name;
}

namespace {
// Resolves the operation when the call is scheduled, by the component's most derived type. An
// unknown name logs a warning and returns an empty function, so the callers schedule nothing.
std::function<void()> namedCall(Component& c, const std::string& name) {
  const ComponentType* t = ComponentRegistry::instance().find(typeid(c));
  const Operation* op = t == nullptr ? nullptr : t->operation(name);
  if (op == nullptr) {
    log::warning("no operation \"" + name + "\" to call on \"" + c.name() + "\"");
    return {};
  }
  // The closure holds a Ref and its own copy of the operation, and does nothing if the component
  // is gone by the time it fires.
  Ref<Component> self(&c);
  Operation call = *op;
  return [self, call] {
    if (Component* target = self.get()) call(*target, CallArg{});
  };
}
}  // namespace

void Component::invoke(const std::string& name, float delay) {
  if (auto call = namedCall(*this, name))
    world().addInvoke(*this, name, delay, -1, std::move(call));
}

void Component::invoke(const std::string& name, float delay, std::function<void()> call) {
  // The rate of -1 marks a single call; repeating calls pass a positive one.
  world().addInvoke(*this, name, delay, -1, std::move(call));
}

void Component::invokeRepeating(const std::string& name, float delay, float rate) {
  if (auto call = namedCall(*this, name)) {
    // A rate of zero or less becomes 0.0001, so it cannot be mistaken for a single call.
    world().addInvoke(*this, name, delay, rate > 0 ? rate : 0.0001f, std::move(call));
  }
}

void Component::invokeRepeating(const std::string& name, float delay, float rate,
                                std::function<void()> call) {
  world().addInvoke(*this, name, delay, rate > 0 ? rate : 0.0001f, std::move(call));
}

void Component::cancelInvoke(const std::string& name) { world().cancelInvokes(*this, &name); }
// A null name covers every delayed call of this component, here and in isInvoking().
void Component::cancelInvoke() { world().cancelInvokes(*this, nullptr); }
bool Component::isInvoking(const std::string& name) const {
  return world().hasInvoke(*this, &name);
}
bool Component::isInvoking() const { return world().hasInvoke(*this, nullptr); }

RoutineHandle Component::startRoutine(Routine routine) {
  return world().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) { world().stopRoutine(handle.state()); }
void Component::stopAllRoutines() { world().stopRoutinesOf(*this); }

}  // namespace engine
