/*
 * Reads and changes the player's coins as an ordinary inventory item found by name. Without a user
 * manager or the item, Coins gives 0 and Change gives false.
 */
#include "game/farm/CoinPurse.h"

#include "game/core/ItemObj.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/UserManager.h"

namespace pondaro {

namespace {

constexpr const char* kCoins = "Coins";

}  // namespace

int CoinPurse::Coins() {
  UserManager* user = UserManager::main.get();
  const ItemObj* coins = InventoryManager::ReturnItem(kCoins, false);
  if (user == nullptr || coins == nullptr) return 0;
  return user->GetItem(coins)->Amount();
}

bool CoinPurse::Change(int amount) {
  UserManager* user = UserManager::main.get();
  const ItemObj* coins = InventoryManager::ReturnItem(kCoins, false);
  if (user == nullptr || coins == nullptr) return false;
  user->UpdateItem(coins, amount);
  // Saving follows the update so that the new amount is already in place. Without a farm manager
  // the change still counts as done.
  if (FarmManager* farm = FarmManager::main.get()) farm->SaveFarm();
  return true;
}

}  // namespace pondaro
