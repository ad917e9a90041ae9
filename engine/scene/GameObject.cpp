#include "engine/scene/GameObject.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::isGone(const Component& c) { return c.isDestroyed(); }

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

void GameObject::attach(std::shared_ptr<Component> c) {
  c->gameObject_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  world_.componentAdded(ref);
}

}  // namespace engine
