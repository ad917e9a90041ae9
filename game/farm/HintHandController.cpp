/*
 * Shows a hint hand for a set time and hides it early on selection. PointAt places the hand and
 * calls SetTarget, which starts the timer and subscribes DestroyHand to the target's OnSelected;
 * update or that event then ends the hint. egg_ and deco_ remember the subscriptions so that
 * StopListening can undo them.
 */
#include "game/farm/HintHandController.h"

#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/farm/DecoClass.h"
#include "game/farm/SpawnEgg.h"

namespace pondaro {

void HintHandController::SetTarget(engine::GameObject* newSelectable, float time) {
  // Drops the earlier target first, or selecting that one would hide the hand while it points at
  // the new one.
  StopListening();
  gameObject().setActive(true);
  selectableObj = newSelectable;
  lifeTime = time;
  lifeCounter = 0;
  enableTimer = true;
  if (newSelectable == nullptr) return;
  if (SpawnEgg* egg = newSelectable->getComponent<SpawnEgg>()) {
    egg->OnSelected.add(this, &HintHandController::DestroyHand);
    egg_ = egg;
  }
  if (DecoClass* deco = newSelectable->getComponent<DecoClass>()) {
    deco->OnSelected.add(this, &HintHandController::DestroyHand);
    deco_ = deco;
  }
}

void HintHandController::PointAt(engine::GameObject* hand, engine::GameObject& target,
                                 engine::Vec3 offset, float time) {
  if (hand == nullptr) return;
  hand->transform().setParent(&target.transform(), false);
  // Set after parenting, since the offset is in the target's local space.
  hand->transform().setLocalPosition(offset);
  if (auto* pointer = hand->getComponent<HintHandController>()) pointer->SetTarget(&target, time);
}

void HintHandController::update() {
  if (!enableTimer) return;
  lifeCounter += engine::Time::deltaTime();
  if (lifeCounter >= lifeTime) DestroyHand();
}

void HintHandController::DestroyHand() {
  enableTimer = false;
  StopListening();
  // Hidden rather than destroyed, so SetTarget can show the same hand again.
  gameObject().setActive(false);
}

void HintHandController::StopListening() {
  if (SpawnEgg* egg = egg_.get()) egg->OnSelected.remove(this, &HintHandController::DestroyHand);
  if (DecoClass* deco = deco_.get()) {
    deco->OnSelected.remove(this, &HintHandController::DestroyHand);
  }
  egg_.reset();
  deco_.reset();
}

ENGINE_REGISTER_COMPONENT(HintHandController, "HintHandController") {
  b.op("DestroyHand", &HintHandController::DestroyHand);
}

}  // namespace pondaro
