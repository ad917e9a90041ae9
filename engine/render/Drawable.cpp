#include "engine/render/Drawable.h"

#include <unordered_map>

namespace engine {

Drawable::List& Drawable::listOf(const World& world) {
  // Lists outlive their worlds (a few bytes each) so that no walk ever loses its list.
  static std::unordered_map<const World*, List> lists;
  return lists[&world];
}

Drawable::~Drawable() { leave(); }

void Drawable::registerDrawable(World& world) {
  leave();
  list_ = &listOf(world);
  slot_ = list_->slots.size();
  list_->slots.push_back(this);
}

void Drawable::unregisterDrawable(World&) { leave(); }

void Drawable::leave() {
  if (list_ == nullptr) return;
  list_->slots[slot_] = nullptr;
  ++list_->holes;
  if (list_->walking == 0 && list_->holes * 2 > list_->slots.size()) list_->compact();
  list_ = nullptr;
}

void Drawable::List::compact() {
  size_t to = 0;
  for (Drawable* d : slots) {
    if (d == nullptr) continue;
    d->slot_ = to;
    slots[to++] = d;
  }
  slots.resize(to);
  holes = 0;
}

void Drawable::collectAll(const World& world, RenderQueue& queue) {
  List& list = listOf(world);
  ++list.walking;
  const size_t n = list.slots.size();
  for (size_t i = 0; i < n; ++i) {
    if (Drawable* d = list.slots[i]) d->collect(queue);
  }
  --list.walking;
  if (list.walking == 0 && list.holes * 2 > list.slots.size()) list.compact();
}

size_t Drawable::count(const World& world) {
  const List& list = listOf(world);
  return list.slots.size() - list.holes;
}

}  // namespace engine
