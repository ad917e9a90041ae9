/*
 * Passes food between a carried pile and a plate and offers it to growing mobs nearby. Entering
 * the trigger remembers the carrier in pileOut and runs Piling, which moves food one way or the
 * other. Food put down starts FeedMob, which reschedules itself while food and shapes in range
 * remain.
 */
#include "game/farm/FoodPlateControl.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/MobObj.h"

namespace pondaro {

void FoodPlateControl::FirstActive() {
  DecoClass::FirstActive();
  if (ObjectPileUp* food = pile.get()) food->itemLimit = amount;
  SetDisplay();
}

std::vector<DropItemControl*> FoodPlateControl::Food() const {
  const ObjectPileUp* food = pile.get();
  return food ? food->ReturnPile() : std::vector<DropItemControl*>();
}

void FoodPlateControl::SetDisplay() {
  if (engine::GameObject* sign = display.get()) sign->setActive(Food().empty());
}

void FoodPlateControl::onTriggerEnter(const engine::Contact& contact) {
  engine::GameObject* other = contact.otherObject;
  if (other == nullptr) return;
  ObjectPileUp* carried = other->getComponentInChildren<ObjectPileUp>();
  if (carried == nullptr) carried = other->getComponentInParent<ObjectPileUp>();
  if (carried != nullptr && carried != pile.get()) pileOut = carried;
  Piling();
  // The flag flips after Piling has read it, so successive entries alternate between moving food
  // and merely refreshing the sign.
  locked = !locked;
}

void FoodPlateControl::Piling() {
  SetDisplay();
  ObjectPileUp* out = pileOut.get();
  ObjectPileUp* plate = pile.get();
  if (out == nullptr || plate == nullptr || !locked) return;
  const std::vector<DropItemControl*> food = Food();
  // Food goes back only to an empty carrier; otherwise the carried pile is passed to the plate.
  if (!food.empty() && out->ReturnPile().empty()) {
    out->PassPile(food);  // the farmer takes the food back
  } else {
    plate->PassPile(out->ReturnPile());
    FeedMob();
  }
  SetDisplay();
}

void FoodPlateControl::FeedMob() {
  const std::vector<engine::Shape*> near =
      engine::PhysicsWorld::of(world()).overlapCircle(transform().position().xy(), range);
  std::vector<DropItemControl*> food = Food();
  if (near.empty() || food.empty()) return;
  DropItemControl* offered = food.front();
  for (engine::Shape* shape : near) {
    MobObj* mob = shape->gameObject().getComponentInParent<MobObj>();
    // Fully grown mobs are passed over, and the loop stops after the first one that can still
    // grow, so each call makes one offer.
    if (mob == nullptr || mob->growthNow >= mob->maxGrowth) continue;
    // It waits at the plate; it takes the offer only when it is the food it wants.
    mob->state = MobObj::mobStates::Idle;
    mob->target = transform().position();
    mob->ItemGet(offered);
    break;
  }
  food = Food();
  // Moves the first food behind its siblings so that the next round can offer a different one.
  if (food.size() > 1) food.front()->transform().setAsLastSibling();
  if (!food.empty()) invoke("FeedMob", time, [this] { FeedMob(); });
  SetDisplay();
}

ENGINE_REGISTER_COMPONENT(FoodPlateControl, "FoodPlateControl") {
  b.op("Piling", &FoodPlateControl::Piling);
  b.op("FeedMob", &FoodPlateControl::FeedMob);
  b.op("SetDisplay", &FoodPlateControl::SetDisplay);
}

}  // namespace pondaro
