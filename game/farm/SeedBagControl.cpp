/*
 * Moves seeds from the player's stock into the bag and plants them one plot per call of
 * CheckCrops. Interaction fills the bag and restarts the steps, and CheckCrops cancels them when
 * the last seed is used. The seeds pointer ties the bag to one kind at a time. SetDisplay shows
 * the sign at full strength after each change, and update fades it outside edit mode.
 */
#include "game/farm/SeedBagControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/AudioPlayer.h"
#include "game/core/ItemObj.h"
#include "game/core/ParticleManager.h"
#include "game/farm/CropControl.h"
#include "game/persistence/InventoryManager.h"
#include "game/screens/GenericUIDisplay.h"
#include "game/screens/SeedSelector.h"

namespace pondaro {

void SeedBagControl::FirstActive() {
  DecoClass::FirstActive();
  StartWorking();
}

void SeedBagControl::Interaction(engine::GameObject* /*obj*/) {
  SeedSelector* selector = SeedSelector::main.get();
  ItemObj* selected = selector ? selector->currentSeed : nullptr;
  if (selected == nullptr) return;
  // An empty bag adopts the selected kind, except grass; a bag that already has a kind turns away
  // others.
  if (seeds == nullptr && selected->id != kGrassId) seeds = selected;
  if (seeds != selected) return;
  const int owned = SeedSelector::OwnedCount(selected);
  // Takes no more than fits: with maxAmount 20, amount 15 and 8 owned, 5 are taken. The inner max
  // keeps an overfull bag from giving seeds back.
  const int taken = std::min(owned, std::max(maxAmount - amount, 0));
  amount += taken;
  selector->SeedUpdate(selected, -taken);
  // Needed after a refill because CheckCrops cancels its own repetition once the bag is empty.
  RestartSteps();
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("Gulp");
  if (ParticleManager* particles = ParticleManager::main.get()) {
    particles->Emit("SeedPuff", transform().position(), owned);
  }
  SetDisplay();
}

void SeedBagControl::CheckCrops() {
  if (amount <= 0 || isInEditMode || seeds == nullptr) return;
  for (CropControl* plot : CropsInArea()) {
    if (plot->state != CropControl::states::plow) continue;
    plot->PlantCrop(seeds);
    --amount;
    if (amount <= 0) {
      cancelInvoke("CheckCrops");
      // Forgetting the kind lets the next fill choose a different seed.
      seeds = nullptr;
    }
    SetDisplay();
    return;
  }
}

void SeedBagControl::SetDisplay() {
  PlaceArea(0);
  SignAlpha(1);
  GenericUIDisplay* sign = display.get();
  if (sign == nullptr) return;
  sign->SetIcon(seeds ? seeds->icon : engine::AssetRef<engine::Sprite>(), "Icon");
  sign->SetText(
      amount <= 0 ? "Get Seeds" : std::to_string(amount) + "/" + std::to_string(maxAmount),
      "AmountTxt");
}

void SeedBagControl::update() {
  if (!isInEditMode) FadeSign(kSignFade);
}

// The head comes first, so amount lands at index 3 and the seed id at index 4, where SetData reads
// it; id 0 stands for no seeds.
StoreDataClass SeedBagControl::ReturnData() {
  SaveName();
  data.i = RecordHead();
  data.i.insert(data.i.end(),
                {amount, seeds ? seeds->id : 0, static_cast<int32_t>(areaDir), flip ? 1 : 0});
  data.f.clear();
  return data;
}

void SeedBagControl::SetData(const StoreDataClass& storeData) {
  if (!RestoreHead(storeData, 5, 5)) return;
  // A bag saved empty comes back without a kind, whatever id the record holds.
  seeds = amount > 0 ? InventoryManager::ReturnItemID(storeData.i[4]) : nullptr;
  // A record that ends before the direction falls back to down.
  areaDir = storeData.i.size() > 5 ? static_cast<dir>(storeData.i[5]) : dir::down;
  RestoreFlipAt(storeData, 6);
}

ENGINE_REGISTER_COMPONENT(SeedBagControl, "SeedBagControl") {
  b.op("CheckCrops", &SeedBagControl::CheckCrops);
  b.op("SetDisplay", &SeedBagControl::SetDisplay);
  b.op("Flip", &SeedBagControl::Flip);
}

}  // namespace pondaro
