/*
 * Keeps tracked components in a flat list, with a map from component to slot. Each update()
 * compares the bounds from an entry's source with the view rectangle and tells the object's
 * components when the answer changed. Handlers may track or untrack during a pass, so untrack()
 * only marks the entry dead, and compact() closes the gaps once depth_ is back to zero; until then
 * slots keep their meaning.
 */
#include "engine/physics/Visibility.h"

#include <memory>

#include "engine/physics/VisibilitySource.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Visibility& Visibility::of(World& world) {
  if (auto* existing = world.system<Visibility>()) return *existing;
  auto created = std::make_shared<Visibility>();
  Visibility& ref = *created;
  world.addSystem(std::move(created));
  return ref;
}

void Visibility::setViewRect(const Bounds& rect) {
  view_ = rect;
  hasView_ = true;
}

void Visibility::clearViewRect() { hasView_ = false; }

void Visibility::track(Component& drawn, const VisibilitySource& source) {
  if (auto it = index_.find(&drawn); it != index_.end()) {
    entries_[it->second].source = &source;
    return;
  }
  index_[&drawn] = static_cast<uint32_t>(entries_.size());
  entries_.push_back({&drawn, &source, ++nextGeneration_, false, true});
}

void Visibility::untrack(Component& drawn) {
  auto it = index_.find(&drawn);
  if (it == index_.end()) return;
  const uint32_t slot = it->second;
  const bool wasVisible = entries_[slot].visible;
  index_.erase(it);
  entries_[slot].live = false;
  holes_ = true;
  if (wasVisible) {
    // It may be going away as part of its object's destruction; keep the object while told.
    std::shared_ptr<Object> keep = drawn.gameObject().shared_from_this();
    GameObject& go = drawn.gameObject();
    ++depth_;
    // The size is read again on each turn because a handler may change the component list.
    for (size_t i = 0; i < go.components().size() && !go.isDestroyed(); ++i) {
      Component* c = go.components()[i].get();
      if (!c->isDestroyed()) c->onBecameInvisible();
    }
    --depth_;
  }
  if (depth_ == 0) compact();
}

bool Visibility::isVisible(const Component& drawn) const {
  auto it = index_.find(&drawn);
  return it != index_.end() && entries_[it->second].visible;
}

void Visibility::update() {
  ++depth_;
  // Entries added by handlers are looked at in the same pass.
  for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
    // Not to be used after notify(): a handler that tracks something can make entries_ reallocate.
    const Entry& e = entries_[slot];
    if (!e.live) continue;
    const bool seen = hasView_ && e.source->visibleBounds().intersects(view_);
    if (seen == e.visible) continue;
    // Stored before the handlers run, so that an untrack() from inside one acts on the new state.
    entries_[slot].visible = seen;
    notify(slot, seen);
  }
  --depth_;
  if (depth_ == 0) compact();
}

bool Visibility::notify(uint32_t slot, bool visible) {
  const uint32_t generation = entries_[slot].generation;
  GameObject& go = entries_[slot].owner->gameObject();
  // Looks the entry up by slot each time, since a handler may have moved the storage.
  auto alive = [&] { return entries_[slot].live && entries_[slot].generation == generation; };
  for (size_t i = 0; i < go.components().size(); ++i) {
    Component* c = go.components()[i].get();
    if (c->isDestroyed()) continue;
    if (visible) {
      c->onBecameVisible();
    } else {
      c->onBecameInvisible();
    }
    // Untracked by the handler (disabled, deactivated or destroyed): stop touching the object.
    if (!alive()) return false;
  }
  return true;
}

void Visibility::compact() {
  if (!holes_) return;
  holes_ = false;
  uint32_t out = 0;
  // Live entries slide down in order: live, dead, live ends as slots 0 and 1. The write position
  // never passes the read position, so no unread entry is overwritten.
  for (const Entry& e : entries_) {
    if (!e.live) continue;
    index_[e.owner] = out;
    entries_[out++] = e;
  }
  entries_.resize(out);
}

}  // namespace engine
