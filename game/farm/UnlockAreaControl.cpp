/*
 * Drains the player's coins into a locked area and opens it when the price is met. The farmer's
 * entry schedules Paying, which takes one coin and schedules itself again unless a condition fails
 * or onTriggerExit cancels it. Once nothing is left to pay, Unlock places the held objects and
 * hides the area. coins.price is the lasting state and turns negative once open, while time sets
 * both the pace of paying and, through update and Display, whether the tint rises or fades.
 */
#include "game/farm/UnlockAreaControl.h"

#include <algorithm>

#include "engine/physics/Contact.h"
#include "engine/physics/Shape.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/Prefs.h"
#include "game/core/AudioPlayer.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ParticleManager.h"
#include "game/persistence/FarmManager.h"
#include "game/persistence/InventoryManager.h"
#include "game/persistence/RecordCheck.h"
#include "game/persistence/StoreObjControl.h"
#include "game/persistence/UserManager.h"
#include "game/screens/LevelControl.h"
#include "game/tutorial/TutorialManager.h"

namespace pondaro {

int UnlockAreaControl::payOutNow = 1;
// One value for all areas: above zero from the farmer's entry until an exit or a failed payment
// check sets it back.
float UnlockAreaControl::time = 0;
engine::Ref<engine::GameObject> UnlockAreaControl::spawnObj;

namespace {
constexpr const char* kCoinColor = "<color=#FDBF6C>";
constexpr const char* kLevelColor = "<color=#E895B5>";
constexpr const char* kCoinIcon = "<sprite name=Icon_Coin>";
constexpr const char* kHeartIcon = "<sprite name=Heart_Icon>";
constexpr int kUnlocked = -100;

bool IsFarmer(const engine::Contact& contact) {
  return contact.otherObject != nullptr && contact.otherObject->tag() == "Farmer";
}

bool TutorialDone() {
  // Without a tutorial manager this is false, so onTriggerEnter starts no payment.
  const TutorialManager* tutorial = TutorialManager::main.get();
  return tutorial != nullptr && tutorial->tutorialFinished;
}
}  // namespace

int UnlockAreaControl::PlayerLevel() {
  if (LevelControl::main) return LevelControl::level;
  // Without a level display, the level it would start from.
  return engine::prefs().getInt(LevelControl::kLevelKey, 0);
}

bool UnlockAreaControl::SignShown() const {
  const GenericUIDisplay* sign = display.get();
  return sign != nullptr && sign->gameObject().activeSelf();
}

engine::LineRenderer* UnlockAreaControl::Outline() const {
  const ShapeController* outline = shapeArea.get();
  if (outline == nullptr || outline->shapes.empty()) return nullptr;
  const engine::SplineShape* first = outline->shapes.front().get();
  return first != nullptr ? first->getComponent<engine::LineRenderer>() : nullptr;
}

void UnlockAreaControl::Tint(float alpha) {
  if (GenericUIDisplay* sign = display.get()) {
    if (engine::CanvasGroup* group = sign->group.get()) group->alpha = alpha;
  }
  if (engine::LineRenderer* line = Outline()) {
    // A copy, so that the clamped alpha never reaches areaColor, whose own alpha may lie below
    // zero.
    engine::Color c = areaColor;
    c.a = alpha;
    line->color = c;
  }
}

void UnlockAreaControl::SetCost(const std::string& text) {
  if (GenericUIDisplay* sign = display.get()) sign->SetText(text, kCostLabel);
}

void UnlockAreaControl::Refresh() {
  if (EventManager* hub = EventManager::main.get()) hub->Updatetxt();
}

void UnlockAreaControl::start() {
  if (coins.price < 0) {
    DisableObj();
    return;
  }
  areaColor.a = 0;
  Tint(0);
}

void UnlockAreaControl::onTriggerEnter(const engine::Contact& contact) {
  if (!IsFarmer(contact) || coins.price < 0 || !SignShown() || !TutorialDone()) return;
  // Below the required level the sign names that level instead of the price; Paying is still
  // scheduled, but stops at its own check and lets the tint fade.
  if (PlayerLevel() < level) {
    SetCost(kLevelColor + std::to_string(level) + kHeartIcon);
  } else {
    SetCost(kCoinColor + std::to_string(coins.price) + kCoinIcon);
  }
  // Drops a payment still scheduled, so that coming back in cannot start a second chain.
  cancelInvoke();
  time = 0.1f;
  // Wakes the tint, as update skips an area whose alpha has faded below zero.
  areaColor.a = 0.1f;
  invoke("Paying", 2, [this] { Paying(); });
}

void UnlockAreaControl::onTriggerExit(const engine::Contact& contact) {
  if (!IsFarmer(contact)) return;
  // Coins already paid stay off the price, so the next visit goes on from there.
  cancelInvoke();
  time = 0;
}

void UnlockAreaControl::Paying() {
  UserManager* user = UserManager::main.get();
  const UserManager::Item* held =
      user != nullptr && coins.currency ? user->GetItem(coins.currency.get()) : nullptr;
  // Checked before each coin, as the wallet may have run dry since the last one.
  if (held == nullptr || held->Amount() < 1 || coins.price < 0 || PlayerLevel() < level) {
    time = 0;
    return;
  }
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("Coins");
  payOutNow = 1;
  coins.price -= payOutNow;
  user->UpdateItem(InventoryManager::ReturnItem("Coins", true), -payOutNow);
  if (ParticleManager* effects = ParticleManager::main.get()) {
    effects->Emit("CoinSplash", transform().position(), 1);
  }
  SetCost(kCoinColor + (coins.price == 0 ? std::string("Free ") : std::to_string(coins.price)) +
          kCoinIcon);
  Refresh();
  // The coin left the wallet and went into the area: both are stored before the next step.
  if (FarmManager* farm = FarmManager::main.get()) farm->SaveFarm();
  // time grows from 0.1 to 0.11 and 0.121, so the waits shrink from 0.39 s to 0.379 s. The cap of
  // 0.45 keeps the wait at about 0.05 s or more and time below the 1 that Display tests.
  time = std::min(time * 1.1f, 0.45f);
  if (coins.price <= 0) {
    Unlock();
    return;
  }
  invoke("Paying", 0.5f - time, [this] { Paying(); });
}

void UnlockAreaControl::Spawn() {
  GameManager* manager = GameManager::main.get();
  const engine::GameObject* holder = objArea.get();
  if (manager == nullptr || holder == nullptr) return;
  FarmManager* farm = FarmManager::main.get();
  StoreObjControl* field = farm != nullptr ? farm->StoreField.get() : nullptr;
  engine::Transform* parent = field != nullptr ? &field->transform() : nullptr;
  const engine::Transform& t = holder->transform();
  for (int k = 0; k < t.childCount(); ++k) {
    const engine::Transform* child = t.child(k);
    const engine::GameObject* prefab = manager->GetSpawn(child->gameObject().name());
    // A child whose name has no template is skipped; the others are still placed.
    if (prefab == nullptr) continue;
    spawnObj = manager->SpawnObj(prefab, parent, child->position());
  }
}

void UnlockAreaControl::Unlock() {
  Spawn();
  coins.price = kUnlocked;
  EventManager* hub = EventManager::main.get();
  if (hub != nullptr) hub->LevelUp(1);
  const engine::Vec3 at = transform().position();
  if (ParticleManager* effects = ParticleManager::main.get()) {
    effects->Emit("HeartLevel", at, 1);
    effects->PlayParticle("BigPuff", at, {});
  }
  if (AudioPlayer* audio = AudioPlayer::main.get()) audio->Play("RockBreak");
  Refresh();
  if (hub != nullptr) hub->SaveData();
  DisableObj();
  cancelInvoke();
}

void UnlockAreaControl::DisableObj() {
  if (GenericUIDisplay* sign = display.get()) sign->gameObject().setActive(false);
  if (engine::GameObject* held = objArea.get()) held->setActive(false);
  // Only the shapes are turned off here, not the area object itself, so it can still be asked for
  // its record.
  for (engine::Shape* shape : gameObject().getComponentsInChildren<engine::Shape>(true)) {
    shape->setEnabled(false);
  }
}

void UnlockAreaControl::Display() {
  const bool rising = time > 0 && time < 1;
  // From 1 the alpha falls by 0.15 per update and passes zero at the seventh, at -0.05. Only the
  // tint is clamped at 0; the negative alpha is kept, as it tells update to stop.
  areaColor.a += rising ? 0.1f : -0.15f;
  Tint(std::clamp(areaColor.a, 0.0f, 1.0f));
  areaColor.a = std::min(areaColor.a, 1.0f);
}

void UnlockAreaControl::update() {
  if (SignShown() && areaColor.a >= 0) Display();
}

StoreDataClass UnlockAreaControl::ReturnData() {
  StoreDataClass record;
  // A hidden sign is stored as -1, whatever the price says.
  record.i.push_back(SignShown() ? coins.price : -1);
  return record;
}

void UnlockAreaControl::SetData(const StoreDataClass& storeData) {
  RecordCheck check(gameObject().name());
  // -1: the sign is gone (the area is open); else the coins still to pay.
  if (!check.lengths(storeData, 1) ||
      !check.range("price", storeData.i[0], -1, RecordCheck::kCountLimit)) {
    // A rejected record leaves the price as it was.
    return;
  }
  coins.price = storeData.i[0];
  // A stored 0 also counts as open.
  if (coins.price <= 0) DisableObj();
}

ENGINE_REGISTER_COMPONENT(UnlockAreaControl, "UnlockAreaControl") {
  b.op("Paying", &UnlockAreaControl::Paying);
  b.op("Unlock", &UnlockAreaControl::Unlock);
}

}  // namespace pondaro
