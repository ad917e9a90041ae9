// Feeds arbitrary bytes to the inventory as its saved file "inventory.inv", on the shipped items.
// The inventory loads it, saves, and a second load of what it saved gives the same counts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/FileStore.h"
#include "fuzz/game/GameFuzzWorld.h"
#include "game/core/ItemObj.h"
#include "game/persistence/InventoryManager.h"

namespace {

// A fresh inventory reads the file when created; its counts and lock flags, then it is gone.
std::vector<std::pair<int, bool>> loadInventory(engine::World& world) {
  engine::GameObject* holder = world.createObject("Inventory");
  auto* inventory = holder->addComponent<pondaro::InventoryManager>();
  std::vector<std::pair<int, bool>> state;
  for (const auto& entry : inventory->inventory) {
    if (const pondaro::ItemObj* item = entry.get()) state.emplace_back(item->amount, item->unlock);
  }
  inventory->SaveItems();
  world.destroyImmediate(holder);
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::World& world = pondaro::fuzz::gameWorld();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::files().writeText(pondaro::InventoryManager::kFileName, text);
  const auto first = loadInventory(world);
  for (const auto& [amount, unlock] : first) {
    if (amount < 0) __builtin_trap();
  }
  if (loadInventory(world) != first) __builtin_trap();
  engine::files().remove(pondaro::InventoryManager::kFileName);
  return 0;
}
