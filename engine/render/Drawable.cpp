#include "engine/render/Drawable.h"

#include <unordered_map>

#include "engine/scene/Transform.h"

namespace engine {

Drawable::List& Drawable::listOf(const World& world) {
  // Lists outlive their worlds (a few bytes each once empty) so that no walk ever loses its list.
  static std::unordered_map<const World*, List> lists;
  return lists[&world];
}

Drawable::~Drawable() { leave(); }

void Drawable::registerDrawable(World& world, Transform* placement) {
  leave();
  list_ = &listOf(world);
  slot_ = list_->slots.size();
  list_->slots.push_back(this);
  entry_ = {};
  entry_.drawable = this;
  entry_.serial = ++list_->serials;
  list_->grid.add(entry_);
  if (placement != nullptr) watch(*placement);
}

void Drawable::unregisterDrawable(World&) { leave(); }

void Drawable::boundsChanged() {
  if (list_ != nullptr) list_->grid.mark(entry_);
}

void Drawable::leave() {
  unwatch();
  if (list_ == nullptr) return;
  list_->grid.remove(entry_);
  list_->slots[slot_] = nullptr;
  ++list_->holes;
  list_->closeUp();
  list_ = nullptr;
}

void Drawable::List::closeUp() {
  if (walking != 0) return;
  if (holes == slots.size()) {
    // All left (the world is going): nothing of its size stays behind.
    slots = {};
    holes = 0;
    grid = {};
  } else if (holes * 2 > slots.size()) {
    compact();
  }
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
  list.closeUp();
}

void Drawable::collectVisible(const World& world, const Rect& view, RenderQueue& queue) {
  List& list = listOf(world);
  const std::vector<DrawableGrid::Entry*>& answer = list.grid.query(view);
  ++list.walking;
  if (answer.size() * 4 >= list.slots.size()) {
    // Much of the world in view: the registration list is in order already.
    const uint32_t query = list.grid.lastQuery();
    const size_t n = list.slots.size();
    for (size_t i = 0; i < n; ++i) {
      if (Drawable* d = list.slots[i]; d != nullptr && d->entry_.query == query) d->collect(queue);
    }
  } else {
    list.grid.sortAnswer();
    // By index: one that leaves meanwhile is nulled in the answer, which never grows.
    for (size_t i = 0; i < answer.size(); ++i) {
      if (DrawableGrid::Entry* e = answer[i]) e->drawable->collect(queue);
    }
  }
  --list.walking;
  list.closeUp();
}

size_t Drawable::count(const World& world) {
  const List& list = listOf(world);
  return list.slots.size() - list.holes;
}

}  // namespace engine
