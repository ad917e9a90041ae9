/*
 * Sets sprites and draw orders on listed scenery once, then schedules the component's own removal.
 * Sort handles sortableObj and then renders, and RandomSprites goes over renders again when
 * randomize is set. The flags select the work, and null entries in either list are skipped.
 * AddObjects and AddRenders fill those lists beforehand from a transform's children.
 */
#include "game/farm/RandomSprite.h"

#include "engine/render/SortingGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/util/Random.h"

namespace pondaro {

namespace {
constexpr float kRemoveDelay = 1;
}  // namespace

// Lower objects get higher orders: y = -0.379 gives 37 and y = 1.239 gives -123. Values between
// -0.01 and 0.01 all share order 0.
int RandomSprite::TruncatedOrder(float y) { return static_cast<int>(-100 * y); }

void RandomSprite::start() {
  Sort();
  RandomSprites();
  // Destroys the component, not its object, after a delay of one second.
  world().destroy(this, kRemoveDelay);
}

// Only the ordering depends on the sort flag. The renders loop always runs, so calling Sort alone
// can still change sprites when randomize is set.
void RandomSprite::Sort() {
  if (sort) {
    for (const auto& entry : sortableObj) {
      engine::GameObject* obj = entry.get();
      if (obj == nullptr) continue;
      const int order = TruncatedOrder(obj->transform().position().y);
      if (auto* sprite = obj->getComponent<engine::SpriteRenderer>()) sprite->setOrder(order);
      if (auto* group = obj->getComponent<engine::SortingGroup>()) group->order = order;
    }
  }
  for (const auto& entry : renders) {
    engine::SpriteRenderer* sprite = entry.get();
    if (sprite == nullptr) continue;
    if (randomize) Pick(*sprite);
    if (sort) {
      const int order = TruncatedOrder(sprite->transform().position().y);
      sprite->setOrder(order);
      if (auto* group = sprite->getComponent<engine::SortingGroup>()) group->order = order;
    }
    if (flip) MaybeMirror(*sprite);
  }
}

void RandomSprite::RandomSprites() {
  if (!randomize) return;
  for (const auto& entry : renders) {
    if (engine::SpriteRenderer* sprite = entry.get()) Vary(*sprite);
  }
}

void RandomSprite::Vary(engine::SpriteRenderer& sprite) {
  Pick(sprite);
  if (flip) MaybeMirror(sprite);
}

void RandomSprite::Pick(engine::SpriteRenderer& sprite) {
  // An empty sheet keeps the current sprite and avoids indexing into nothing.
  if (spriteSheet.empty()) return;
  const int pick = engine::random().range(0, static_cast<int>(spriteSheet.size()));
  sprite.setSprite(spriteSheet[static_cast<size_t>(pick)]);
}

void RandomSprite::MaybeMirror(engine::SpriteRenderer& sprite) {
  if (engine::random().range(0, 1) == 0) sprite.setFlipX(true);
}

// Lists each child before its own descendants, which are included only with childDig; the starting
// parent is never added.
void RandomSprite::Collect(engine::Transform& parent, std::vector<engine::Transform*>& out) const {
  for (engine::Transform* child : parent.children()) {
    out.push_back(child);
    if (childDig) Collect(*child, out);
  }
}

// Appends without clearing, so collecting the same parent twice lists its objects twice.
void RandomSprite::AddObjects(engine::Transform* transformCheck) {
  if (transformCheck == nullptr) return;
  std::vector<engine::Transform*> found;
  Collect(*transformCheck, found);
  for (engine::Transform* t : found) sortableObj.emplace_back(&t->gameObject());
}

void RandomSprite::AddRenders(engine::Transform* transformCheck) {
  if (transformCheck == nullptr) return;
  std::vector<engine::Transform*> found;
  Collect(*transformCheck, found);
  for (engine::Transform* t : found) {
    if (auto* sprite = t->gameObject().getComponent<engine::SpriteRenderer>()) {
      renders.emplace_back(sprite);
    }
  }
}

ENGINE_REGISTER_COMPONENT(RandomSprite, "RandomSprite") {
  b.op("Sort", &RandomSprite::Sort);
  b.op("RandomSprites", &RandomSprite::RandomSprites);
}

}  // namespace pondaro
