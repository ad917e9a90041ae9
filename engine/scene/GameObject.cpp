/*
 * Passes changes of the active flag and newly attached components on to the World, which works out
 * their effects, while layer changes only raise a counter shared by all objects.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
uint64_t g_layerChanges = 0;
}  // namespace

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::isGone(const Component& c) { return c.isDestroyed(); }

void GameObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  ++g_layerChanges;
}

uint64_t GameObject::layerChanges() { return g_layerChanges; }

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_.refreshActive(*this);
}

void GameObject::hierarchyActiveMayHaveChanged() { world_.refreshActive(*this); }

Component* GameObject::addComponent(std::shared_ptr<Component> component) {
  Component* raw = component.get();
  attach(std::move(component));
  return raw;
}

// The back pointer is set and the component stored before the world is told, so that
// componentAdded() finds it fully in place.
void GameObject::attach(std::shared_ptr<Component> c) {
  c->gameObject_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  world_.componentAdded(ref);
}

}  // namespace engine
