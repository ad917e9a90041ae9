/*
 * Takes a ground item from its spawn through the pile to its reuse. SpawnDrop gets an object from
 * the game manager and SetDrop gives it the item's look and motion; StartDrop throws it, and a
 * delayed ChangeType makes it ready for PileUp. PileUp makes the body kinematic and UnPile makes
 * it dynamic again. KillItem switches the object off and lists it in the static offDrops, where
 * IdleDrop finds it and from where ReUse brings it back.
 */
#include "game/farm/DropItemControl.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Random.h"
#include "game/core/GameManager.h"
#include "game/core/ItemObj.h"
#include "game/farm/FarmEffects.h"
#include "game/farm/ObjectPileUp.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/RecordCheck.h"

namespace pondaro {

std::map<std::string, std::vector<engine::Ref<DropItemControl>>, std::less<>>
    DropItemControl::offDrops;

namespace {

int hundredths(float v) { return RecordCheck::toHundredths(v); }

}  // namespace

DropItemControl* DropItemControl::IdleDrop(std::string_view templateName) {
  const auto it = offDrops.find(templateName);
  if (it == offDrops.end()) return nullptr;
  // References to destroyed drops are removed first, so the front entry is a live one. The drop
  // found stays listed until ReUse takes it out.
  std::erase_if(it->second, [](const engine::Ref<DropItemControl>& drop) { return !drop; });
  return it->second.empty() ? nullptr : it->second.front().get();
}

DropItemControl* DropItemControl::SpawnDrop(ItemObj* item, const std::string& templateName,
                                            engine::Transform* parent, engine::Vec3 position) {
  GameManager* game = GameManager::main.get();
  if (game == nullptr) return nullptr;
  engine::GameObject* made = game->SpawnObj(game->GetSpawn(templateName), parent, position);
  DropItemControl* drop = made ? made->getComponent<DropItemControl>() : nullptr;
  if (drop == nullptr) return nullptr;
  // A reused drop comes back without a parent; under the holder it is saved with the farm.
  if (parent != nullptr && made->transform().parent() == nullptr) {
    made->transform().setParent(parent, true);
  }
  // The item is set after the spawn, so it replaces what a reused drop held before.
  drop->SetDrop(item);
  return drop;
}

engine::Vec2 DropItemControl::Position() const { return transform().position().xy(); }

void DropItemControl::Hop() {
  if (engine::Animator* a = anim.get()) a->setTrigger(move ? "Jump" : "Idle");
}

void DropItemControl::Upright() { transform().setLocalAngle(0); }

void DropItemControl::SetDrop(ItemObj* item) {
  // Without an item the drop keeps its earlier id, value and sprite.
  if (item == nullptr) return;
  id = item->id;
  value = item->value;
  move = item->dropMove;
  if (engine::Shape* shape = coll.get()) shape->setTrigger(false);
  if (engine::SpriteRenderer* shown = rend.get()) shown->setSprite(item->dropSprite);
  if (engine::Animator* a = anim.get()) a->play(move ? "Move" : "Non");
  Hop();
}

void DropItemControl::DropbyId() { SetDrop(InventoryManager::ReturnItemID(id)); }

void DropItemControl::StartDrop() {
  if (!anim) anim = gameObject().getComponent<engine::Animator>();
  if (!anim) anim = gameObject().addComponent<engine::Animator>();
  transform().setLocalScale({1, 1, 0});
  Upright();
  RemoveFromIdle();
  // A drop that starts on a pile (restored with it) is carried, not thrown.
  if (engine::Body* body = rigi.get(); body && body->kind() == engine::BodyKind::Dynamic) {
    const engine::Vec2 away = (Position() - engine::random().insideUnitCircle()).normalized();
    // The throw starts at three times speed. For a moving drop update then eases this down to
    // speed, while a drop that does not move is stopped by the next update.
    body->setVelocity(away * (3 * speed));
  }
  // A drop of type non keeps that type, so ChangeType does not make it ready for the pile.
  if (type != types::non) type = types::picked;
  invoke("ChangeType", kPickDelay);
  Hop();
}

void DropItemControl::update() {
  if (engine::SortingGroup* group = sort.get()) {
    // The added 2 draws a drop in front of an object at the same height: at y = 1 it gets -98,
    // where DepthSort gives -100.
    group->order = engine::mathf::roundToInt(2 - 100 * transform().position().y);
  }
  engine::Body* body = rigi.get();
  // A piled drop is carried, not moved by its own speed.
  if (body == nullptr || body->kind() != engine::BodyKind::Dynamic) return;
  if (!move) {
    body->setVelocity({});
    return;
  }
  const engine::Vec2 v = body->velocity();
  const float pull = engine::mathf::clamp01(directionLerp);
  // Closes a share of the gap to the target speed and keeps the direction. With speed 1 and a pull
  // of 0.1, a velocity of length 3 goes to 2.8, then 2.62. The clamp keeps a large directionLerp
  // from overshooting.
  body->setVelocity(v + (v.normalized() * speed - v) * pull);
}

void DropItemControl::onCollisionEnter(const engine::Contact& contact) {
  FarmEffects::Sound("BounceB");
  engine::Body* body = rigi.get();
  if (body == nullptr) return;
  // Without contact points the drop's own position is used, the difference below is zero and the
  // random vector alone sets the bounce direction.
  const engine::Vec2 from = contact.hasPoints() ? contact.firstPoint() : Position();
  const engine::Vec2 r = engine::random().insideUnitCircle();
  body->setVelocity((Position() - from + r).normalized() * speed);
}

void DropItemControl::onCollisionStay(const engine::Contact& /*contact*/) {
  engine::Body* body = rigi.get();
  if (body == nullptr) return;
  // A push of length 0.1 in a random direction, repeated while the contact lasts, so a moving drop
  // pressed against an obstacle can work its way off it.
  body->setVelocity(body->velocity() + engine::random().insideUnitCircle().normalized() * 0.1f);
}

void DropItemControl::ChangeType() {
  // A delayed call that arrives while the type is anything but picked changes nothing.
  if (type == types::picked) type = types::pickup;
}

void DropItemControl::PileUp(engine::Transform* newParent) {
  // Refuses a drop that was just thrown or piled, until its delayed ChangeType has run.
  if (type != types::pickup) return;
  transform().setParent(newParent, true);
  type = types::picked;
  if (engine::Animator* a = anim.get()) a->setTrigger("Idle");
  if (engine::Shape* shape = coll.get()) shape->setTrigger(true);
  if (engine::Body* body = rigi.get()) {
    // update skips bodies that are not dynamic, so a kinematic drop stays with its carrier.
    body->setKind(engine::BodyKind::Kinematic);
    body->setVelocity({});
  }
  Upright();
  invoke("ChangeType", kPileDelay);
  inPile = true;
}

// Also runs as the delayed clean-up after KillItem, which undoes the pile state of a drop that was
// used up while carried.
void DropItemControl::UnPile() {
  if (engine::Shape* shape = coll.get()) shape->setTrigger(false);
  if (engine::Body* body = rigi.get()) body->setKind(engine::BodyKind::Dynamic);
  Hop();
  // Back on the ground it lies in the farm's field, which saves it; a killed drop stays apart.
  FarmManager* farm = FarmManager::main.get();
  const bool onGround = gameObject().activeSelf() && farm != nullptr;
  transform().setParent(onGround ? farm->spawnField() : nullptr, true);
  Upright();
  type = types::pickup;
  invoke("ChangeType", kPickDelay);
  inPile = false;
}

void DropItemControl::KillItem() {
  FarmEffects::Sound("BounceB");
  FarmEffects::Particle("Pop", transform().position());
  transform().setParent(nullptr, true);
  gameObject().setActive(false);
  invoke("UnPile", kCleanDelay);
  if (engine::Animator* a = anim.get()) a->play("Non");
  if (!gameObject().compareTag("Drop")) return;
  // The list is keyed by the object's name, so IdleDrop finds the drop only if that name equals
  // the template name it is asked for.
  auto& idle = offDrops[gameObject().name()];
  // Killing a drop that is already idle must not list it twice.
  if (std::find(idle.begin(), idle.end(), engine::Ref<DropItemControl>(this)) == idle.end()) {
    idle.emplace_back(this);
  }
}

void DropItemControl::RemoveFromIdle() {
  // Goes through the lists of all templates, so a drop in use cannot be handed out again from any
  // of them.
  for (auto& [name, idle] : offDrops) {
    std::erase_if(idle, [this](const engine::Ref<DropItemControl>& d) { return !d || d == this; });
  }
}

engine::GameObject* DropItemControl::ReUse(float x, float y) {
  // The clean-up of the kill must not land after the reuse.
  if (isInvoking("UnPile")) {
    cancelInvoke("UnPile");
    UnPile();
  }
  if (engine::Body* body = rigi.get()) body->setKind(engine::BodyKind::Dynamic);
  transform().setParent(nullptr, true);
  RemoveFromIdle();
  gameObject().setActive(true);
  // The position is set before StartDrop, which reads it to work out the throw direction.
  transform().setPosition({x, y, 0});
  StartDrop();
  return &gameObject();
}

StoreDataClass DropItemControl::ReturnData() {
  // A carried drop is kept at the carrier's feet, where it falls when the pile is dropped.
  const engine::Vec3 p = inPile ? transform().root().position() : transform().position();
  StoreDataClass data;
  data.s = {gameObject().name()};
  data.i = {id, hundredths(p.x), hundredths(p.y)};
  return data;
}

void DropItemControl::SetData(const StoreDataClass& storeData) {
  RecordCheck check("drop");
  // The size is tested first because the checks after it index the integers. A refused record
  // leaves the drop unchanged.
  if (!check.require(
          "record", storeData.i.size() == 3,
          "has " + std::to_string(storeData.i.size()) + " integers where 3 are needed") ||
      !check.range("item", storeData.i[0], 0, RecordCheck::kCountLimit)
           .position("x", storeData.i[1])
           .position("y", storeData.i[2])) {
    return;
  }
  transform().setPosition({RecordCheck::fromHundredths(storeData.i[1]),
                           RecordCheck::fromHundredths(storeData.i[2]), 0});
  id = storeData.i[0];
  DropbyId();
  // Restored into a pile: carried again while the pile is out, else it lies at the feet.
  engine::Transform* parent = transform().parent();
  if (parent == nullptr || parent->gameObject().getComponent<ObjectPileUp>() == nullptr) return;
  // PileUp accepts nothing but the type pickup, so a restored drop has to be given it first.
  type = types::pickup;
  if (parent->gameObject().activeInHierarchy()) {
    PileUp(parent);
  } else {
    UnPile();
  }
}

ENGINE_REGISTER_COMPONENT(DropItemControl, "DropItemControl") {
  b.op("ChangeType", &DropItemControl::ChangeType);
  b.op("UnPile", &DropItemControl::UnPile);
  b.op("KillItem", &DropItemControl::KillItem);
  b.op("DropbyId", &DropItemControl::DropbyId);
}

}  // namespace pondaro
