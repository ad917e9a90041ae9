/*
 * Keeps the seed chosen for planting in step with the player's item counts and with the icons,
 * label and store button that show it. start gathers the seeds from the inventory and steps to one
 * that is owned; later steps come from NextSeed, and inventory events arrive through SeedUpdate.
 * seedAmount is a shared cache that AvailableSeed, SetDisplay and SeedUpdate overwrite, so the
 * order of calls decides whose count it holds.
 */
#include "game/screens/SeedSelector.h"

#include <algorithm>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/util/Log.h"
#include "game/core/CropClass.h"
#include "game/core/EventManager.h"
#include "game/core/ItemObj.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"

namespace pondaro {

engine::Ref<SeedSelector> SeedSelector::main;

namespace {

void show(engine::GameObject* obj, bool on) {
  if (obj != nullptr) obj->setActive(on);
}

void show(const engine::Ref<engine::Image>& image, bool on) {
  if (engine::Image* i = image.get()) i->gameObject().setActive(on);
}

}  // namespace

// The first instance to wake keeps main, and onDestroy clears it only for that instance, so
// removing a second selector leaves main in place.
void SeedSelector::awake() {
  if (!main) main = this;
}

void SeedSelector::onDestroy() {
  if (main.get() == this) main.reset();
}

void SeedSelector::start() {
  if (EventManager* hub = EventManager::main.get()) {
    hub->onAddToInventory.add(this, &SeedSelector::SeedUpdate);
  }
  // UpdateSeeds has to run before NextSeed, which searches the list it fills.
  UpdateSeeds();
  NextSeed();
}

int SeedSelector::OwnedCount(const ItemObj* item) {
  const UserManager* user = UserManager::main.get();
  if (user == nullptr || item == nullptr) return 0;
  const auto it = user->items.find(item->id);
  return it == user->items.end() || !it->second ? 0 : it->second->amount;
}

void SeedSelector::UpdateSeeds() {
  if (const InventoryManager* inventory = InventoryManager::main.get()) {
    for (const auto& ref : inventory->inventory) {
      ItemObj* item = ref.get();
      if (item != nullptr && item->type == ItemObj::types::seed) seedList.push_back(item);
    }
  }
  currentSeed = seedList.empty() ? nullptr : seedList[0];
  nextSeed = seedList.size() < 2 ? currentSeed : seedList[1];
  SetDisplay();
}

// Searches in list order from the seed after SeedToCheck, wrapping, and leaves the count of the
// last seed tried in seedAmount. With three seeds and a start at index 2 it tries 0, 1, 2, so the
// given seed is returned when it is the only one owned. An unknown or null seed starts the search
// at index 0.
ItemObj* SeedSelector::AvailableSeed(ItemObj* SeedToCheck) {
  if (seedList.empty()) return nullptr;
  auto at = std::find(seedList.begin(), seedList.end(), SeedToCheck);
  size_t index =
      at == seedList.end() ? seedList.size() - 1 : static_cast<size_t>(at - seedList.begin());
  for (size_t step = 0; step <= seedList.size(); ++step) {
    index = (index + 1) % seedList.size();
    seedAmount = OwnedCount(seedList[index]);
    if (seedAmount > 0) return seedList[index];
  }
  return nullptr;
}

void SeedSelector::NextSeed() {
  // nextSeed goes first because both searches write seedAmount, and the value left must belong to
  // currentSeed. With A, B and C owned, the pair A, B becomes B, C.
  nextSeed = AvailableSeed(nextSeed);
  currentSeed = AvailableSeed(currentSeed);
  SetDisplay();
  if (seedAmount <= 0) OpenStore();
}

void SeedSelector::SetIcon(const engine::Ref<engine::Image>& image, const ItemObj* seed) {
  engine::Image* i = image.get();
  if (i != nullptr && seed != nullptr) i->sprite = seed->icon;
}

void SeedSelector::SetLabel(int count) {
  if (engine::Text* label = seedAmountTxt.get()) {
    label->setText(count <= 0 ? "Seeds" : std::to_string(count));
  }
}

void SeedSelector::SetDisplay() {
  // With nothing left of the current seed, the display falls back to the first in the list, whose
  // count is then read afresh.
  if (seedAmount <= 0 && !seedList.empty()) currentSeed = seedList[0];
  seedAmount = OwnedCount(currentSeed);
  SetIcon(nowIcon, currentSeed);
  SetIcon(nextIcon, nextSeed);
  if (currentSeed != nullptr) SetLabel(seedAmount);
  show(store.get(), seedAmount <= 0);
  show(nowIcon, seedAmount > 0);
  show(nextIcon, seedAmount > 0);
}

void SeedSelector::SeedUpdate(ItemObj* seed, int amount) {
  if (std::find(seedList.begin(), seedList.end(), seed) == seedList.end()) return;
  if (UserManager* user = UserManager::main.get()) user->UpdateItem(seed, amount);
  // A listed seed reported here becomes the selected one, even if another was selected before.
  currentSeed = seed;
  seedAmount = OwnedCount(seed);
  engine::log::info("Seed amount: " + std::to_string(seedAmount));
  SetIcon(nowIcon, seed);
  SetLabel(seedAmount);
  show(store.get(), seedAmount <= 0);
  show(nowIcon, seedAmount > 0);
  if (seedAmount <= 0) {
    if (PopupClass* popup = MenuManager::GetMenu("Cloud_Ad")) popup->HardOn();
  }
  SetDisplay();
}

void SeedSelector::OpenStore() {
  if (currentSeed != nullptr && currentSeed->amount <= 0) MenuManager::QuickMenuCall("SeedStore");
}

CropClass* SeedSelector::SeedtoCrop() const {
  if (currentSeed == nullptr || seedAmount <= 0) return nullptr;
  for (const auto& crop : CropClass::cropTypes) {
    if (crop && crop->seedItem.get() == currentSeed) return crop.get();
  }
  return nullptr;
}

bool SeedSelector::CheckSeed() {
  const SeedSelector* selector = main.get();
  return selector != nullptr && selector->currentSeed != nullptr && selector->seedAmount > 0;
}

ENGINE_REGISTER_COMPONENT(SeedSelector, "SeedSelector") {
  b.op("NextSeed", &SeedSelector::NextSeed);
  b.op("OpenStore", &SeedSelector::OpenStore);
}

}  // namespace pondaro
