/*
 * Fills the page's slots from the inventory: SetDisplays locks the slots, then walks the items
 * once and gives each unlocked item that matches the collection the next slot from the front.
 * start collects the slots, fills them and then invokes the first button's click. SetCollection
 * refills at once, while SetIdCheck only sets a flag for the next fill.
 */
#include "game/screens/UICollectionDisplay.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/ItemObj.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/UserManager.h"

namespace pondaro {

void UICollectionDisplay::start() {
  displays.clear();
  if (const engine::GameObject* container = displayContainer.get()) {
    for (GenericUIDisplay* slot : container->getComponentsInChildren<GenericUIDisplay>(true)) {
      displays.emplace_back(slot);
    }
  }
  SetDisplays();
  if (!buttons.empty()) {
    if (const engine::Button* first = buttons.front().get()) first->onClick.invoke();
  }
}

void UICollectionDisplay::SetDisplays() {
  const InventoryManager* inventory = InventoryManager::main.get();
  UserManager* user = UserManager::main.get();
  if (inventory == nullptr || user == nullptr) return;
  // Slots the pass does not reach show locked, not what an earlier collection left there.
  for (const auto& entry : displays) {
    if (GenericUIDisplay* display = entry.get()) {
      display->SetObj(false, "ItemIcon");
      display->SetObj(true, "Lock");
    }
  }
  size_t slot = 0;
  for (const auto& entry : inventory->inventory) {
    if (slot >= displays.size()) break;
    const ItemObj* item = entry.get();
    GenericUIDisplay* display = displays[slot].get();
    if (item == nullptr || display == nullptr) continue;
    display->SetObj(false, "ItemIcon");
    display->SetObj(true, "Lock");
    // Built anew for each item because it may hold the slot number: for a collection "Fish", slot
    // 1 looks for "Fish_1" in the item's name with idCheck on, and for "Fish_" with it off.
    const std::string key = collectionNow + "_" + (idCheck ? std::to_string(slot) : std::string());
    const UserManager::Item* owned = user->GetItem(item);
    if (item->name().find(key) == std::string::npos || owned == nullptr || !owned->isUnlock)
      continue;
    display->SetIcon(item->icon, "ItemIcon");
    display->SetObj(true, "ItemIcon");
    display->SetObj(false, "Lock");
    // Reached only for a shown item, so locked or foreign items leave no gap between the icons.
    ++slot;
  }
}

void UICollectionDisplay::SetCollection(const std::string& newCollection) {
  collectionNow = newCollection;
  SetDisplays();
}

// A value above 0 turns the check on; call this before SetCollection if the new collection is to
// be filled with it.
void UICollectionDisplay::SetIdCheck(int newCheck) { idCheck = newCheck > 0; }

ENGINE_REGISTER_COMPONENT(UICollectionDisplay, "UICollectionDisplay") {
  b.op("SetDisplays", &UICollectionDisplay::SetDisplays);
  b.op("SetCollection", &UICollectionDisplay::SetCollection);
  b.op("SetIdCheck", &UICollectionDisplay::SetIdCheck);
}

}  // namespace pondaro
