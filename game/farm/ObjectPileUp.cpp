/*
 * Eases the child transforms into a swaying stack each frame and decides which touched drops may
 * join it. The three contact callbacks share TakeFrom, which checks for room and then calls
 * PileUp, where the drop's type and the selected tool are checked. The transform's child list is
 * the only record of the pile, so its order sets the stacking order. PassPile goes straight to
 * PileUp and is therefore not bound by itemLimit.
 */
#include "game/farm/ObjectPileUp.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/ToolClass.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/FarmEffects.h"
#include "game/screens/ToolSelector.h"

namespace pondaro {

namespace {

// Anchor under the first item, in the pile's local space; with kStep added, that item settles at y
// = -0.025.
constexpr engine::Vec3 kBottom{0, -0.45f, 0};
constexpr float kStep = 0.425f;

DropItemControl* dropOf(engine::GameObject* obj) {
  return obj ? obj->getComponent<DropItemControl>() : nullptr;
}

// The angle whose up direction is `up`, in degrees about the view axis.
float angleOf(engine::Vec2 up) { return std::atan2(-up.x, up.y) * engine::mathf::Rad2Deg; }

}  // namespace

// An unset or negative limit becomes 10, which lets HasRoom accept an eleventh drop.
void ObjectPileUp::start() {
  if (itemLimit <= 0) itemLimit = kDefaultLimit;
}

// Each item chases a point kStep above the item below it, using the position that item has just
// been moved to, so motion travels up the stack. The sway is 0.2 * sin(0.5 * t * k): it is zero
// for the bottom item (k = 0) and swings faster with height. Children must be visited bottom
// first, because prevPos carries the anchor from one to the next.
void ObjectPileUp::update() {
  const float t = engine::Time::time();
  prevPos = kBottom;
  const int count = transform().childCount();
  for (int k = 0; k < count; ++k) {
    engine::Transform* item = transform().child(k);
    const engine::Vec3 anchor = prevPos;
    wooble = 0.2f * std::sin(0.5f * t * static_cast<float>(k));
    const engine::Vec3 goal = anchor + engine::Vec3(wooble, kStep, 0);
    const engine::Vec3 p = item->localPosition();
    item->setLocalPosition(p + (goal - p) * 0.5f);
    // The lean is at most 1 long (5 * 0.2) against an upright vector of 2, so the target tilt
    // stays within 30 degrees and the summed vector is never zero.
    const engine::Vec2 lean = (-anchor.xy()).normalized() * (5 * wooble);
    const float facing = angleOf(engine::Vec2(0, 2) + lean);
    item->setLocalAngle(engine::mathf::lerpAngle(item->localAngle(), facing, 0.35f));
    prevPos = item->localPosition();
  }
}

// Does nothing for a drop already parented here, so a repeated contact neither replays the sound
// nor piles it twice.
void ObjectPileUp::PileUp(DropItemControl* drop) {
  if (drop == nullptr || drop->type != DropItemControl::types::pickup) return;
  if (drop->transform().parent() == &transform()) return;
  const ToolClass* held = ToolSelector::currentTool;
  if (held == nullptr || held->toolType != ToolClass::tools::pickup) return;
  FarmEffects::Sound("BounceB");
  drop->PileUp(&transform());
}

// Can return fewer entries than PileCount, which also counts inactive children and those without a
// DropItemControl.
std::vector<DropItemControl*> ObjectPileUp::ReturnPile() const {
  std::vector<DropItemControl*> out;
  for (engine::Transform* child : transform().children()) {
    if (!child->gameObject().activeInHierarchy()) continue;
    if (DropItemControl* drop = dropOf(&child->gameObject())) out.push_back(drop);
  }
  return out;
}

void ObjectPileUp::PassPile(const std::vector<DropItemControl*>& drops) {
  for (DropItemControl* drop : drops) {
    if (drop == nullptr) continue;
    // PileUp refuses other types, so the type is set first; the drop is still refused if the
    // pick-up tool is not selected.
    drop->type = DropItemControl::types::pickup;
    PileUp(drop);
  }
}

void ObjectPileUp::UnpileAll() {
  // A copy: each drop leaves the list as it unpiles.
  const std::vector<engine::Transform*> items = transform().children();
  // Drops leave through their own UnPile; whatever is still a child afterwards is detached
  // directly.
  for (engine::Transform* item : items) {
    if (DropItemControl* drop = dropOf(&item->gameObject())) drop->UnPile();
  }
  while (transform().childCount() > 0) transform().child(0)->setParent(nullptr, true);
}

void ObjectPileUp::TakeFrom(const engine::Contact& contact) {
  DropItemControl* drop = dropOf(contact.otherObject);
  if (drop == nullptr || !HasRoom() || drop->inPile) return;
  PileUp(drop);
}

void ObjectPileUp::onTriggerEnter(const engine::Contact& contact) { TakeFrom(contact); }

void ObjectPileUp::onTriggerStay(const engine::Contact& contact) { TakeFrom(contact); }

void ObjectPileUp::onCollisionEnter(const engine::Contact& contact) { TakeFrom(contact); }

ENGINE_REGISTER_COMPONENT(ObjectPileUp, "ObjectPileUp") {
  b.op("UnpileAll", &ObjectPileUp::UnpileAll);
}

}  // namespace pondaro
