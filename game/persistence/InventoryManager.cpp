/*
 * Builds the item catalogue, lays the saved amounts and locks over it, and writes them back on the
 * hub's save event. Numbering must come before the file is applied, because a saved record finds
 * its item by index and numbering sets the amounts to zero. The static lookups go through `main`
 * and search in catalogue order.
 */
#include "game/persistence/InventoryManager.h"

#include <algorithm>

#include "engine/content/Definition.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/EventManager.h"
#include "game/core/IStoreable.h"
#include "game/persistence/RecordCheck.h"
#include "game/persistence/StoreDataManager.h"

namespace pondaro {

engine::Ref<InventoryManager> InventoryManager::main;

void InventoryManager::awake() {
  // An instance that is already registered keeps its place, and the lookups go on using its
  // catalogue.
  if (!main) main = this;
  CompleteAndNumber();
  ApplyFile();
}

void InventoryManager::start() {
  // Rewrites an existing file from the catalogue just loaded; when there is none, nothing is
  // written until a save is asked for.
  if (StoreDataManager::CheckForData(kFileName)) SaveItems();
  if (EventManager* hub = EventManager::main.get()) {
    hub->onSaveData.add(this, &InventoryManager::SaveItems);
    hub->onAddToInventory.add(this, &InventoryManager::UpdateItemAmount);
  }
}

// Compares by object, not by name, so an item found both in the authored order and in the folder
// is listed once, while two items of the same name both stay.
void InventoryManager::Append(const std::shared_ptr<ItemObj>& item) {
  if (!item) return;
  const bool listed = std::any_of(inventory.begin(), inventory.end(),
                                  [&](const auto& entry) { return entry.get() == item.get(); });
  if (!listed) inventory.emplace_back(item, item->path());
}

void InventoryManager::CompleteAndNumber() {
  if (const InventoryList* list = inventoryList.get()) {
    for (const auto& entry : list->items) {
      // An entry that does not resolve keeps its place, so later ids do not shift.
      if (entry) {
        Append(entry.shared());
      } else {
        // For a list of A, an unresolved entry and C, added to an empty inventory, C still gets id
        // 2.
        inventory.emplace_back();
      }
    }
  }
  // Runs after the authored entries, so an item found only in the folder gets a number behind them
  // and does not shift theirs.
  for (const auto& item : engine::loadAll<ItemObj>("Items")) Append(item);
  for (size_t index = 0; index < inventory.size(); ++index) {
    if (ItemObj* item = inventory[index].get()) {
      item->id = static_cast<int>(index);
      item->amount = 0;
    }
  }
}

void InventoryManager::ApplyFile() {
  if (!StoreDataManager::CheckForData(kFileName)) return;
  StoreDataManager::LoadData(kFileName);
  for (const StoreDataClass& record : StoreDataManager::currentStoreDatas.datas) {
    // A record of a removed item names no entry and is skipped.
    if (record.i.empty() || record.i[0] < 0) continue;
    const auto index = static_cast<size_t>(record.i[0]);
    if (index >= inventory.size()) continue;
    ItemObj* item = inventory[index].get();
    if (item == nullptr) continue;
    // [id, amount, locked]: an item whose record is out of its domain keeps its default.
    RecordCheck check("item \"" + item->name() + "\" of " + std::string(kFileName));
    // The length is checked before the second and third numbers are read. A record [4, 12, 1]
    // addresses the item at index 4 with amount 12 and lock flag 1.
    if (!check.lengths(record, 3)) continue;
    if (check.count("amount", record.i[1]).range("locked", record.i[2], 0, 1)) {
      item->SetData(record);
    }
  }
}

// Empty places are left out, so a position in this result can differ from the item's id.
std::vector<ItemObj*> InventoryManager::Items() const {
  std::vector<ItemObj*> items;
  items.reserve(inventory.size());
  for (const auto& entry : inventory) {
    if (ItemObj* item = entry.get()) items.push_back(item);
  }
  return items;
}

// With `contains`, the first hit in catalogue order wins, so "Apple" may return "Apple Pie" if
// that stands earlier; an empty name matches the first item.
ItemObj* InventoryManager::ReturnItem(const std::string& name, bool contains) {
  if (InventoryManager* self = main.get()) {
    for (ItemObj* item : self->Items()) {
      const bool match =
          contains ? item->name().find(name) != std::string::npos : item->name() == name;
      if (match) return item;
    }
  }
  if (EventManager* hub = EventManager::main.get()) hub->onUpdatetxt.raise();
  return nullptr;
}

ItemObj* InventoryManager::ReturnItemID(int id) {
  InventoryManager* self = main.get();
  if (self == nullptr) return nullptr;
  for (ItemObj* item : self->Items()) {
    // Compares the stored id rather than indexing, because Items() closes the gaps left by empty
    // places.
    if (item->id == id) return item;
  }
  return nullptr;
}

void InventoryManager::SaveItems() {
  std::vector<IStoreable*> storeables;
  for (ItemObj* item : Items()) storeables.push_back(item);
  StoreDataManager::SaveData(storeables, kFileName);
}

// The value is added to the amount, so a negative one reduces it; nothing is written to the file
// until the next SaveItems.
void InventoryManager::UpdateItemAmount(ItemObj* item, int value) {
  if (item != nullptr) item->amount += value;
}

engine::GameObject* InventoryManager::SpawnObj(const engine::GameObject* prefab,
                                               engine::Transform* parent, engine::Vec3 position) {
  if (prefab == nullptr) return nullptr;
  return world().instantiate(*prefab, position, 0, parent);
}

ENGINE_REGISTER_COMPONENT(InventoryManager, "InventoryManager") {
  b.op("SaveItems", &InventoryManager::SaveItems);
}

}  // namespace pondaro
