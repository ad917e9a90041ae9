/*
 * Narrows the exchange bin to a single item id and replaces its coin payout with a call to another
 * component on the same object. The inherited batch sale still runs, and because Exchange is
 * virtual, each drop it sells ends in FeedBox.
 */
#include "game/farm/ExchangePoopBox.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Random.h"
#include "game/farm/DropItemControl.h"
#include "game/farm/FarmEffects.h"
#include "game/farm/ObjectPileUp.h"

namespace pondaro {

void ExchangePoopBox::CheckItem(DropItemControl* newItem) {
  if (newItem == nullptr || newItem->id != kDroppingId || close) return;
  ObjectPileUp* own = pile.get();
  if (itemMin <= 0) {
    Exchange(Price(newItem->value), newItem->transform().position());
    newItem->KillItem();
  } else if (own != nullptr && own->transform().childCount() < itemMin) {
    newItem->type = DropItemControl::types::pickup;
    newItem->PileUp(&own->transform());
    SetDisplayText();
  }
  if (PileCount() >= itemMin) StartSale();
}

// The amount affects only the choice of sound; FeedBox runs once per call whatever its size.
void ExchangePoopBox::Exchange(int amount, engine::Vec3 pos) {
  if (minValue == 0 && maxValue == 0) amount = engine::random().range(0, amount + 1);
  DisplayPos();
  Woobble();
  FarmEffects::Sound(amount > 0 ? "Clink" : "Bounce");
  FarmEffects::Particle("Sparks", pos);
  invoke("CloseBin", kCloseDelay, [this] { CloseBin(); });
  FeedBox();
  SetDisplayText();
}

// Looks for a registered operation named "AddPoop", skips this component, and stops at the first
// match so that one call feeds one box.
void ExchangePoopBox::FeedBox() {
  // The poop box is found by what it does, so any box kind on this object is fed.
  for (const auto& c : gameObject().components()) {
    if (c.get() == this) continue;
    const engine::ComponentType* type = engine::ComponentRegistry::instance().typeOf(*c);
    if (const engine::Operation* add = type ? type->operation("AddPoop") : nullptr) {
      (*add)(*c, {});
      return;
    }
  }
}

void ExchangePoopBox::SetDisplayText() {
  if (engine::Text* label = textDisplay.get())
    label->setText(std::to_string(PileCount()) + "/" + std::to_string(itemMin));
}

ENGINE_REGISTER_COMPONENT(ExchangePoopBox, "ExchangePoopBox") {}

}  // namespace pondaro
