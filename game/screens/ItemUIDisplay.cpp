/*
 * Presents one store offer and passes a tap on to the current store. SetDisplay keeps the offer in
 * `displayItem`, which SellItem later sells, while CustomSetDisplay changes only the visuals. Lock
 * and Unlock switch the parts on and off without touching the offer.
 */
#include "game/screens/ItemUIDisplay.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/screens/StoreControl.h"

namespace pondaro {

void ItemUIDisplay::Show(engine::Component* part, bool on) {
  if (part != nullptr) part->gameObject().setActive(on);
}

// Null when the label is missing or has no parent, so callers check it. Switching the group also
// hides or shows the label inside it.
engine::GameObject* ItemUIDisplay::PriceGroup() const {
  const engine::Text* price = itemPrice.get();
  engine::Transform* parent = price ? price->transform().parent() : nullptr;
  return parent ? &parent->gameObject() : nullptr;
}

void ItemUIDisplay::SetDisplay(const pondaro::SellItem& newDisplayItem) {
  displayItem = newDisplayItem;
  const ItemObj* item = displayItem.item.get();
  const ItemObj* currency = displayItem.currency.get();
  // A missing item or currency leaves the previous name or icon in place.
  if (engine::Text* label = itemName.get(); label && item) label->setText(item->name());
  if (engine::Image* icon = itemIcon.get(); icon && item) icon->sprite = item->icon;
  if (engine::Image* coin = priceIcon.get(); coin && currency) coin->sprite = currency->icon;
  if (engine::Text* price = itemPrice.get()) {
    price->setText(displayItem.price <= 0 ? "Free" : std::to_string(displayItem.price));
  }
}

void ItemUIDisplay::CustomSetDisplay(const std::string& newName,
                                     const engine::AssetRef<engine::Sprite>& iconItem,
                                     engine::Color colorIcon,
                                     const engine::AssetRef<engine::Sprite>& currencyIcon,
                                     int price) {
  if (engine::Text* label = itemName.get()) label->setText(newName);
  if (engine::Image* icon = itemIcon.get()) {
    icon->sprite = iconItem;
    icon->color = colorIcon;
  }
  if (engine::Image* coin = priceIcon.get()) coin->sprite = currencyIcon;
  if (engine::Text* label = itemPrice.get()) label->setText(std::to_string(price));
}

void ItemUIDisplay::Lock() {
  if (engine::GameObject* lock = itemLock.get()) lock->setActive(true);
  Show(itemName.get(), false);
  Show(itemIcon.get(), false);
  if (engine::GameObject* group = PriceGroup()) group->setActive(false);
  Show(priceIcon.get(), false);
}

void ItemUIDisplay::Unlock() {
  if (engine::GameObject* lock = itemLock.get()) lock->setActive(false);
  Show(itemName.get(), true);
  Show(itemIcon.get(), true);
  const engine::Text* price = itemPrice.get();
  // Judged by the label's text: "Free" from SetDisplay keeps the group visible, while "0", which
  // CustomSetDisplay writes for a zero price, hides it.
  const bool priced = price != nullptr && !price->text().empty() && price->text() != "0";
  if (engine::GameObject* group = PriceGroup()) group->setActive(priced);
  Show(priceIcon.get(), true);
}

void ItemUIDisplay::SellItem() {
  // A tile without an item, such as one filled only by CustomSetDisplay, sells nothing.
  if (!displayItem.item) return;
  if (StoreControl* store = GameManager::store.get()) {
    store->Sell(displayItem, transform().position());
  }
}

ENGINE_REGISTER_COMPONENT(ItemUIDisplay, "ItemUIDisplay") {
  b.op("SellItem", &ItemUIDisplay::SellItem);
  b.op("Lock", &ItemUIDisplay::Lock);
  b.op("Unlock", &ItemUIDisplay::Unlock);
}

}  // namespace pondaro
