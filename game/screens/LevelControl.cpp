/*
 * Keeps the player's level and the points towards the next one, loading them from prefs at start
 * and storing them on the save event. Level-up events bring points to IncreaseLevel, which hands
 * over to RaiseLevel when the current entry's need is met. `levelUnlocks` is indexed by level and
 * supplies both the points needed and the items to unlock. The static `level` mirrors
 * `currentLevel` for code without a reference to this display.
 */
#include "game/screens/LevelControl.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Prefs.h"
#include "engine/util/Log.h"
#include "game/core/AudioPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/ParticleManager.h"
#include "game/persistence/UserManager.h"
#include "game/screens/MenuManager.h"
#include "game/screens/PopupClass.h"

namespace pondaro {

int LevelControl::level = 0;
engine::Ref<LevelControl> LevelControl::main;

void LevelControl::start() {
  if (EventManager* hub = EventManager::main.get()) {
    hub->OnLevelUp.add(this, &LevelControl::IncreaseLevel);
    hub->onSaveData.add(this, &LevelControl::SaveValues);
  }
  // The field values serve as defaults when nothing has been stored.
  currentLevel = engine::prefs().getInt(kLevelKey, currentLevel);
  currentFill = engine::prefs().getInt(kFillKey, currentFill);
  SetDisplay();
  if (ParticleManager* effects = ParticleManager::main.get())
    effects->SpawnParticle("HeartPop", transform().position(), &transform());
  level = currentLevel;
  main = this;
  UnlockPrev();
}

bool LevelControl::AtTop() const {
  // With 3 entries, levels 0 to 2 can be filled and level 3 is the top. A negative level also
  // counts as top, which keeps the table lookups in range.
  return currentLevel < 0 || static_cast<size_t>(currentLevel) >= levelUnlocks.size();
}

void LevelControl::Unlock(const LevelUnlocks& entry) {
  UserManager* user = UserManager::main.get();
  if (user == nullptr) return;
  for (const auto& item : entry.unlockedItems) {
    if (const ItemObj* def = item.get()) user->GetItem(def)->Unlock();
  }
}

void LevelControl::UnlockItems() {
  if (!AtTop()) Unlock(levelUnlocks[static_cast<size_t>(currentLevel)]);
}

void LevelControl::UnlockPrev() {
  // The current level's entry is included: level 2 unlocks entries 0, 1 and 2. The size check
  // covers a level past the table.
  for (size_t i = 0; i < levelUnlocks.size() && static_cast<int>(i) <= currentLevel; ++i)
    Unlock(levelUnlocks[i]);
}

void LevelControl::SetDisplay() {
  if (engine::Text* label = levelText.get()) label->setText(std::to_string(currentLevel));
  engine::Image* bar = fill.get();
  if (bar == nullptr) return;
  // Past the last entry there is nothing left to fill: the bar stays full.
  if (AtTop()) {
    bar->fillAmount = levelUnlocks.empty() ? 0.0f : 1.0f;
    return;
  }
  const int need = levelUnlocks[static_cast<size_t>(currentLevel)].levelValue;
  // The cast avoids integer division: 5 of 20 points gives 0.25. A need of 0 gives an empty bar.
  bar->fillAmount = currentFill > 0 && need > 0 ? static_cast<float>(currentFill) / need : 0.0f;
}

void LevelControl::SaveValues() {
  engine::prefs().setInt(kLevelKey, currentLevel);
  engine::prefs().setInt(kFillKey, currentFill);
}

void LevelControl::IncreaseLevel(int amount) {
  if (AtTop()) return;
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("HeartFill");
  if (ParticleManager* effects = ParticleManager::main.get())
    effects->PlayParticle("HeartPop_" + gameObject().name(), transform().position(), {});
  currentFill += amount;
  // One call raises at most one level, however large the amount.
  if (currentFill >= levelUnlocks[static_cast<size_t>(currentLevel)].levelValue) RaiseLevel();
  SetDisplay();
}

void LevelControl::RaiseLevel() {
  engine::log::info("Level Unlock Fill > value");
  // Runs before the increment for the level being completed; the second call below covers the new
  // level.
  UnlockItems();
  ++currentLevel;
  // Surplus points are dropped: 8 plus 5 against a need of 10 starts the next level at 0, not 3.
  currentFill = 0;
  level = currentLevel;
  engine::prefs().setInt(kLevelKey, currentLevel);
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("PetFlair");
  if (AtTop()) return;
  const LevelUnlocks& entry = levelUnlocks[static_cast<size_t>(currentLevel)];
  // A level without items gets no reward popup; this also lets ShowReward call front() on a
  // non-empty list.
  if (entry.unlockedItems.empty()) return;
  UnlockItems();
  engine::log::info("Level Unlock items found");
  ShowReward(entry);
  SaveValues();
}

void LevelControl::ShowReward(const LevelUnlocks& entry) {
  PopupClass* popup = MenuManager::GetMenu(kRewardPopup);
  const ItemObj* first = entry.unlockedItems.front().get();
  if (popup == nullptr || first == nullptr) return;
  // The first item alone decides the title and picture, even when several are unlocked. Both are
  // set before the popup opens.
  popup->SetTxt("TitleTxt", first->type == ItemObj::types::seed ? "New Veggies!" : "New Reward!");
  popup->SetIcon("Reward_Img", first->icon);
  popup->OnMenu();
}

ENGINE_REGISTER_COMPONENT(LevelControl, "LevelControl") {
  b.op("UnlockItems", &LevelControl::UnlockItems);
  b.op("UnlockPrev", &LevelControl::UnlockPrev);
  b.op("SetDisplay", &LevelControl::SetDisplay);
  b.op("SaveValues", &LevelControl::SaveValues);
}

}  // namespace pondaro
